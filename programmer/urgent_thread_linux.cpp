// A thread's nice value raised for a while, where the system permits it:
// directly, or through the desktop's RealtimeKit service.
#include "programmer/urgent_thread.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>

#include <dbus/dbus.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// Well ahead of ordinary programs, short of the range kept for the system.
constexpr int kUrgentNice = -10;

// RealtimeKit on the system bus, as desktops run it for their audio servers.
constexpr const char* kRealtimeKit = "org.freedesktop.RealtimeKit1";
constexpr const char* kRealtimeKitPath = "/org/freedesktop/RealtimeKit1";
// A bus or service that does not answer within this leaves the thread as
// it is; the dialog opens no later than that.
constexpr int kCallTimeoutMs = 1000;

// Sends call and returns the reply, or nothing when there is none.
DBusMessage* Ask(DBusConnection* bus, DBusMessage* call)
{
    DBusError error;
    dbus_error_init(&error);
    DBusMessage* reply =
        dbus_connection_send_with_reply_and_block(bus, call, kCallTimeoutMs, &error);
    dbus_error_free(&error);
    return reply;
}

// The least nice value RealtimeKit grants, or none when it does not tell.
bool MinNiceLevel(DBusConnection* bus, int32_t& level)
{
    DBusMessage* call = dbus_message_new_method_call(
        kRealtimeKit, kRealtimeKitPath, "org.freedesktop.DBus.Properties", "Get");
    if (call == nullptr)
        return false;
    const char* interface = kRealtimeKit;
    const char* property = "MinNiceLevel";
    bool told = false;
    if (dbus_message_append_args(call, DBUS_TYPE_STRING, &interface, DBUS_TYPE_STRING,
                                 &property, DBUS_TYPE_INVALID)) {
        if (DBusMessage* reply = Ask(bus, call)) {
            DBusMessageIter args;
            DBusMessageIter variant;
            if (dbus_message_iter_init(reply, &args) &&
                dbus_message_iter_get_arg_type(&args) == DBUS_TYPE_VARIANT) {
                dbus_message_iter_recurse(&args, &variant);
                if (dbus_message_iter_get_arg_type(&variant) == DBUS_TYPE_INT32) {
                    dbus_message_iter_get_basic(&variant, &level);
                    told = true;
                }
            }
            dbus_message_unref(reply);
        }
    }
    dbus_message_unref(call);
    return told;
}

// Asks RealtimeKit to lower thread's nice value to nice, or as far toward
// it as the service grants; true when it did.
bool RaiseThroughRealtimeKit(pid_t thread, int nice)
{
    DBusError error;
    dbus_error_init(&error);
    // A connection of this object's own, closed before it returns: the
    // process's other users of the system bus are not touched.
    DBusConnection* bus = dbus_bus_get_private(DBUS_BUS_SYSTEM, &error);
    dbus_error_free(&error);
    if (bus == nullptr)
        return false;
    dbus_connection_set_exit_on_disconnect(bus, FALSE);
    bool raised = false;
    int32_t least = 0;
    if (MinNiceLevel(bus, least) && least < 0) {
        const int32_t priority = std::max<int32_t>(nice, least);
        const auto id = static_cast<dbus_uint64_t>(thread);
        DBusMessage* call = dbus_message_new_method_call(kRealtimeKit, kRealtimeKitPath,
                                                         kRealtimeKit, "MakeThreadHighPriority");
        if (call != nullptr) {
            if (dbus_message_append_args(call, DBUS_TYPE_UINT64, &id, DBUS_TYPE_INT32,
                                         &priority, DBUS_TYPE_INVALID)) {
                if (DBusMessage* reply = Ask(bus, call)) {
                    raised = dbus_message_get_type(reply) == DBUS_MESSAGE_TYPE_METHOD_RETURN;
                    dbus_message_unref(reply);
                }
            }
            dbus_message_unref(call);
        }
    }
    dbus_connection_close(bus);
    dbus_connection_unref(bus);
    return raised;
}

}  // namespace

// On Linux a thread's nice value is its own: PRIO_PROCESS with a thread id
// changes that thread alone, not the whole process. An ordinary user may
// raise a nice value again, so the old one comes back however it was
// lowered.
UrgentThread::UrgentThread() : m_thread(static_cast<int>(gettid()))
{
    errno = 0;
    m_previousNice = getpriority(PRIO_PROCESS, static_cast<id_t>(m_thread));
    if (errno != 0 || m_previousNice <= kUrgentNice)
        return;
    m_raised = setpriority(PRIO_PROCESS, static_cast<id_t>(m_thread), kUrgentNice) == 0 ||
               RaiseThroughRealtimeKit(m_thread, kUrgentNice);
}

UrgentThread::~UrgentThread()
{
    if (m_raised)
        setpriority(PRIO_PROCESS, static_cast<id_t>(m_thread), m_previousNice);
}
