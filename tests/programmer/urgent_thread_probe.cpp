// Raises a thread of its own as the transmission's worker does (an
// UrgentThread for the thread's life) and prints that thread's nice value
// and scheduling policy as /proc tells them, while it is raised and after:
//   nice during -10 policy 0
//   nice after 0 policy 0
// Run by urgent_thread_test.sh as an ordinary user, beside RealtimeKit.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include <unistd.h>

#include "programmer/urgent_thread.h"

namespace {

// Prints the nice value (the 19th field of /proc's stat) and the policy
// (the 41st) of the calling thread; the 2nd, its name, is in parentheses
// and may hold spaces, so the count begins after it.
void PrintOwnPriority(const char* when)
{
    std::ifstream in("/proc/self/task/" + std::to_string(gettid()) + "/stat");
    std::string stat;
    std::getline(in, stat);
    const std::string::size_type nameEnd = stat.rfind(')');
    if (nameEnd == std::string::npos) {
        std::printf("nice %s unreadable\n", when);
        return;
    }
    std::istringstream fields(stat.substr(nameEnd + 2));
    std::string field;
    std::string nice;
    std::string policy;
    // The fields from the 3rd on.
    for (int number = 3; fields >> field; ++number) {
        if (number == 19)
            nice = field;
        if (number == 41)
            policy = field;
    }
    std::printf("nice %s %s policy %s\n", when, nice.c_str(), policy.c_str());
}

}  // namespace

int main()
{
    std::thread worker([] {
        {
            const UrgentThread urgent;
            PrintOwnPriority("during");
        }
        PrintOwnPriority("after");
    });
    worker.join();
    return 0;
}
