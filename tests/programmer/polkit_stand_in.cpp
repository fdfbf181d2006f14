// Stands in for the desktop's PolicyKit on a bus of a test's own: owns
// org.freedesktop.PolicyKit1 and answers every CheckAuthorization as polkit
// answers for a user in a desktop session, authorised or not as told, and
// prints each action it was asked about. Its bus comes from
// DBUS_SYSTEM_BUS_ADDRESS.
//   polkit_stand_in yes|no
#include <cstdio>
#include <cstring>

#include <dbus/dbus.h>

namespace {

constexpr const char* kAuthority = "org.freedesktop.PolicyKit1.Authority";

// The action asked about: the second argument, after the subject.
const char* ActionOf(DBusMessage* call)
{
    DBusMessageIter args;
    if (!dbus_message_iter_init(call, &args) || !dbus_message_iter_next(&args) ||
        dbus_message_iter_get_arg_type(&args) != DBUS_TYPE_STRING)
        return "";
    const char* action = "";
    dbus_message_iter_get_basic(&args, &action);
    return action;
}

// The result (bba{ss}): authorised or not, no challenge, no details.
DBusMessage* Answer(DBusMessage* call, bool authorised)
{
    DBusMessage* reply = dbus_message_new_method_return(call);
    DBusMessageIter args;
    DBusMessageIter result;
    DBusMessageIter details;
    dbus_message_iter_init_append(reply, &args);
    dbus_message_iter_open_container(&args, DBUS_TYPE_STRUCT, nullptr, &result);
    const dbus_bool_t yes = authorised ? TRUE : FALSE;
    const dbus_bool_t challenge = FALSE;
    dbus_message_iter_append_basic(&result, DBUS_TYPE_BOOLEAN, &yes);
    dbus_message_iter_append_basic(&result, DBUS_TYPE_BOOLEAN, &challenge);
    dbus_message_iter_open_container(&result, DBUS_TYPE_ARRAY, "{ss}", &details);
    dbus_message_iter_close_container(&result, &details);
    dbus_message_iter_close_container(&args, &result);
    return reply;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2 || (std::strcmp(argv[1], "yes") != 0 && std::strcmp(argv[1], "no") != 0)) {
        std::fprintf(stderr, "usage: polkit_stand_in yes|no\n");
        return 2;
    }
    const bool authorised = std::strcmp(argv[1], "yes") == 0;
    DBusError error;
    dbus_error_init(&error);
    DBusConnection* bus = dbus_bus_get(DBUS_BUS_SYSTEM, &error);
    if (bus == nullptr ||
        dbus_bus_request_name(bus, "org.freedesktop.PolicyKit1", DBUS_NAME_FLAG_DO_NOT_QUEUE,
                              &error) != DBUS_REQUEST_NAME_REPLY_PRIMARY_OWNER) {
        std::fprintf(stderr, "polkit_stand_in: %s\n",
                     dbus_error_is_set(&error) ? error.message : "the name is owned");
        return 1;
    }
    std::printf("ready\n");
    std::fflush(stdout);
    // Until the bus goes away.
    while (dbus_connection_read_write(bus, -1)) {
        while (DBusMessage* message = dbus_connection_pop_message(bus)) {
            if (dbus_message_is_method_call(message, kAuthority, "CheckAuthorization")) {
                std::printf("asked %s\n", ActionOf(message));
                std::fflush(stdout);
                DBusMessage* reply = Answer(message, authorised);
                dbus_connection_send(bus, reply, nullptr);
                dbus_message_unref(reply);
            } else if (dbus_message_get_type(message) == DBUS_MESSAGE_TYPE_METHOD_CALL) {
                DBusMessage* reply = dbus_message_new_error(message, DBUS_ERROR_UNKNOWN_METHOD,
                                                            "not a method of this stand-in");
                dbus_connection_send(bus, reply, nullptr);
                dbus_message_unref(reply);
            }
            dbus_message_unref(message);
        }
    }
    return 0;
}
