// The screen kept awake while the screen programmer sends: the X server's
// screensaver, read through its own extension, never comes on during a run
// and works again afterwards.
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

// Before X11's headers, whose None macro its own names would meet.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>
#include <gio/gio.h>
#include <wx/button.h>
#include <wx/stattext.h>

#include "programmer/device_image.h"
#include "programmer/screen_awake.h"
#include "programmer/screen_programmer.h"
#include "programmer/screen_programmer_dialog.h"
#include "programmer/transmission_schedule.h"
#include "tests/programmer/light_sensor.h"
#include "tests/programmer/observed_run.h"
#include "tests/support/gui_test.h"

namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

// The test's own connection to the X server, through which it sets the
// screensaver's timeout as `xset s` does and reads its state.
class ScreenSaver {
public:
    ScreenSaver() : m_display(XOpenDisplay(nullptr)) {}
    ~ScreenSaver()
    {
        if (m_display == nullptr)
            return;
        // As the tests after this one expect the server: no screensaver.
        XSetScreenSaver(m_display, 0, 0, DefaultBlanking, DefaultExposures);
        XForceScreenSaver(m_display, ScreenSaverReset);
        XCloseDisplay(m_display);
    }
    ScreenSaver(const ScreenSaver&) = delete;
    ScreenSaver& operator=(const ScreenSaver&) = delete;

    bool Usable() const
    {
        int eventBase = 0, errorBase = 0;
        return m_display != nullptr &&
               XScreenSaverQueryExtension(m_display, &eventBase, &errorBase);
    }

    // `xset s SECONDS`, counted from now.
    void ComesOnAfter(seconds timeout)
    {
        XSetScreenSaver(m_display, static_cast<int>(timeout.count()), 600, DefaultBlanking,
                        DefaultExposures);
        XForceScreenSaver(m_display, ScreenSaverReset);
        XSync(m_display, False);
    }

    bool On()
    {
        XScreenSaverInfo* info = XScreenSaverAllocInfo();
        XScreenSaverQueryInfo(m_display, DefaultRootWindow(m_display), info);
        const bool on = info->state == ScreenSaverOn;
        XFree(info);
        return on;
    }

private:
    Display* m_display;
};

using ScreenKeptAwakeTest = GuiTest;

// Held, the screensaver stays off past its timeout; released, it comes on.
TEST_F(ScreenKeptAwakeTest, HoldsTheScreensaverOffUntilReleased)
{
    ScreenSaver saver;
    ASSERT_TRUE(saver.Usable());
    {
        const ScreenKeptAwake awake;
        EXPECT_TRUE(awake.Held());
        saver.ComesOnAfter(seconds(1));
        EXPECT_FALSE(WaitFor([&] { return saver.On(); }, milliseconds(2500)));
    }
    EXPECT_TRUE(WaitFor([&] { return saver.On(); }, milliseconds(2500)));
}

// A desktop's screensaver service, as GNOME and KDE have one on the session
// bus: a stand-in for org.freedesktop.ScreenSaver on a bus of the test's
// own, served from a thread of its own (the editor calls it and waits for
// the answer on its user-interface thread), noting each call.
class ScreenSaverService {
public:
    ScreenSaverService()
    {
        const char* had = std::getenv("DBUS_SESSION_BUS_ADDRESS");
        if (had != nullptr)
            m_previousAddress = had;
        // The bus's start and end unset DISPLAY as well, which the tests
        // still need.
        m_display = std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "";
        m_bus = g_test_dbus_new(G_TEST_DBUS_NONE);
        g_test_dbus_up(m_bus);
        setenv("DISPLAY", m_display.c_str(), 1);
        m_thread = std::thread([this] { Serve(); });
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait_for(lock, std::chrono::seconds(10), [this] { return m_ready; });
    }
    ~ScreenSaverService()
    {
        g_main_loop_quit(m_loop);
        m_thread.join();
        g_test_dbus_down(m_bus);
        g_object_unref(m_bus);
        setenv("DISPLAY", m_display.c_str(), 1);
        if (m_previousAddress.empty())
            unsetenv("DBUS_SESSION_BUS_ADDRESS");
        else
            setenv("DBUS_SESSION_BUS_ADDRESS", m_previousAddress.c_str(), 1);
    }
    ScreenSaverService(const ScreenSaverService&) = delete;
    ScreenSaverService& operator=(const ScreenSaverService&) = delete;

    // Whether the service owns its name on the bus.
    bool Serving()
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        return m_serving;
    }

    // The calls so far: "Inhibit Tavlin 7", "UnInhibit 7".
    std::vector<std::string> Calls()
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        return m_calls;
    }

private:
    void Serve()
    {
        GMainContext* context = g_main_context_new();
        g_main_context_push_thread_default(context);
        m_loop = g_main_loop_new(context, FALSE);
        GDBusConnection* connection = g_dbus_connection_new_for_address_sync(
            g_test_dbus_get_bus_address(m_bus),
            static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                              G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
            nullptr, nullptr, nullptr);
        bool serving = false;
        if (connection != nullptr) {
            GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(
                "<node><interface name='org.freedesktop.ScreenSaver'>"
                "<method name='Inhibit'><arg type='s' direction='in'/>"
                "<arg type='s' direction='in'/><arg type='u' direction='out'/></method>"
                "<method name='UnInhibit'><arg type='u' direction='in'/></method>"
                "</interface></node>",
                nullptr);
            static const GDBusInterfaceVTable vtable = {&ScreenSaverService::OnCall, nullptr,
                                                        nullptr, {}};
            g_dbus_connection_register_object(connection, "/org/freedesktop/ScreenSaver",
                                              node->interfaces[0], &vtable, this, nullptr, nullptr);
            g_dbus_node_info_unref(node);
            GVariant* reply = g_dbus_connection_call_sync(
                connection, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                "org.freedesktop.DBus", "RequestName",
                g_variant_new("(su)", "org.freedesktop.ScreenSaver", 0u), G_VARIANT_TYPE("(u)"),
                G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, nullptr);
            if (reply != nullptr) {
                guint32 result = 0;
                g_variant_get(reply, "(u)", &result);
                g_variant_unref(reply);
                serving = result == 1;  // the primary owner
            }
        }
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_serving = serving;
            m_ready = true;
        }
        m_changed.notify_all();
        g_main_loop_run(m_loop);
        if (connection != nullptr) {
            g_dbus_connection_close_sync(connection, nullptr, nullptr);
            g_object_unref(connection);
        }
        g_main_loop_unref(m_loop);
        g_main_context_pop_thread_default(context);
        g_main_context_unref(context);
    }

    static void OnCall(GDBusConnection*, const gchar*, const gchar*, const gchar*,
                       const gchar* method, GVariant* parameters,
                       GDBusMethodInvocation* invocation, gpointer self)
    {
        auto* service = static_cast<ScreenSaverService*>(self);
        const std::lock_guard<std::mutex> lock(service->m_mutex);
        if (g_strcmp0(method, "Inhibit") == 0) {
            const gchar* application = nullptr;
            const gchar* reason = nullptr;
            g_variant_get(parameters, "(&s&s)", &application, &reason);
            const guint32 cookie = ++service->m_lastCookie;
            service->m_calls.push_back(std::string("Inhibit ") + application + " " +
                                       std::to_string(cookie));
            g_dbus_method_invocation_return_value(invocation, g_variant_new("(u)", cookie));
        } else {
            guint32 cookie = 0;
            g_variant_get(parameters, "(u)", &cookie);
            service->m_calls.push_back("UnInhibit " + std::to_string(cookie));
            g_dbus_method_invocation_return_value(invocation, nullptr);
        }
    }

    std::string m_display;
    std::string m_previousAddress;
    GTestDBus* m_bus = nullptr;
    GMainLoop* m_loop = nullptr;
    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_ready = false;
    bool m_serving = false;
    guint32 m_lastCookie = 6;
    std::vector<std::string> m_calls;
};

// On a desktop with a screensaver service the run inhibits it from Start to
// the run's end, which may be "Done" or, on a machine too busy to keep the
// cells' times, "Failed": either way, once the run has ended the service
// and the X server's screensaver are free again, with the dialog still open.
TEST_F(ScreenKeptAwakeTest, ARunHoldsTheDesktopsScreensaverFromStartToItsEnd)
{
    ScreenSaverService service;
    ASSERT_TRUE(service.Serving());
    ScreenSaver saver;
    ASSERT_TRUE(saver.Usable());
    const std::vector<uint8_t> image{0x57};
    ScreenProgrammerDialog dialog(nullptr);
    dialog.SetImage(image);
    dialog.Show();
    ASSERT_TRUE(WaitFor([&] { return dialog.GetPanel()->IsShownOnScreen(); }));
    ASSERT_TRUE(WaitFor([&] { return ReadPhaseFromScreen(*dialog.GetPanel()) == false; }))
        << "the panel never showed its idle phase";
    EXPECT_TRUE(service.Calls().empty());

    Click(dialog.GetStartStopButton());
    EXPECT_TRUE(WaitFor([&] { return !service.Calls().empty(); }))
        << "no Inhibit by the countdown";
    EXPECT_EQ(service.Calls(), std::vector<std::string>{"Inhibit Tavlin 7"});
    const auto ended = [&] {
        const wxString status = dialog.GetStatus()->GetLabel();
        return status == "Programming...Done" || status == "Programming...Failed";
    };
    ASSERT_TRUE(WaitFor(ended, milliseconds(TransmissionLengthMs(image) + 30'000)))
        << dialog.GetStatus()->GetLabel();
    EXPECT_EQ(service.Calls(), (std::vector<std::string>{"Inhibit Tavlin 7", "UnInhibit 7"}));
    saver.ComesOnAfter(seconds(1));
    EXPECT_TRUE(WaitFor([&] { return saver.On(); }, milliseconds(2500)))
        << "the screensaver is held after the run, while the dialog is open";
}

// The smallest full image: 127 bytes, ten triggers of four intervals.
std::vector<uint8_t> FullSizeImage()
{
    Program program;
    for (uint32_t trigger = 0; trigger < 10; ++trigger) {
        ProgramTrigger t{trigger * 3'600'000 + 61'000, static_cast<uint8_t>(0xFE), {}};
        for (uint32_t interval = 0; interval < 4; ++interval)
            t.intervals.push_back({interval % 2 == 0, 1'000 * (trigger * 4 + interval + 1)});
        program.push_back(t);
    }
    std::vector<uint8_t> image;
    EncodeDeviceImage(program, image);
    return image;
}

// A full-size run takes about 91 s without a key or a pointer move, longer
// than a screensaver set to a minute waits: the screensaver never came on;
// once the dialog is closed it works again. The run ends "Done", whole, or
// "Failed" where a swap was seen late on a machine too busy to keep time.
TEST_F(ScreenKeptAwakeTest, AFullSizeRunUnderAOneMinuteScreensaverKeepsTheScreenOn)
{
    const std::vector<uint8_t> image = FullSizeImage();
    ASSERT_EQ(image.size(), 127u);
    ScreenSaver saver;
    ASSERT_TRUE(saver.Usable());
    {
        ScreenProgrammerDialog dialog(nullptr);
        dialog.SetImage(image);
        dialog.Move(0, 0);
        dialog.Show();
        ASSERT_TRUE(WaitFor([&] { return dialog.GetPanel()->IsShownOnScreen(); }));
        ASSERT_TRUE(WaitFor([&] { return ReadPhaseFromScreen(*dialog.GetPanel()) == false; }));

        ObservedRun run;
        run.statuses.push_back(dialog.GetStatus()->GetLabel());
        LightSensor sensor(*dialog.GetPanel());
        ASSERT_TRUE(sensor.Watching());
        saver.ComesOnAfter(seconds(60));
        Click(dialog.GetStartStopButton());
        int timesOn = 0;
        const bool ended = WaitFor(
            [&] {
                if (saver.On())
                    ++timesOn;
                const wxString status = dialog.GetStatus()->GetLabel();
                if (status != run.statuses.back())
                    run.statuses.push_back(status);
                return run.EndedDone() || run.EndedFailed();
            },
            milliseconds(TransmissionLengthMs(image) + 30'000));
        ASSERT_TRUE(ended) << run.statuses.back();
        WaitFor([&] { return ReadPhaseFromScreen(*dialog.GetPanel()) == false; });
        WaitFor([] { return false; }, milliseconds(20));
        run.swaps = sensor.Swaps();
        run.stalls = sensor.Stalls();
        EXPECT_EQ(timesOn, 0);
        EXPECT_TRUE(EndedDoneOrFailedWhenLate(run));
        if (run.EndedDone())
            EXPECT_EQ(DecodeBytes(run.swaps), std::optional(image))
                << DescribeStrayCells(run.swaps);
    }
    saver.ComesOnAfter(seconds(1));
    EXPECT_TRUE(WaitFor([&] { return saver.On(); }, milliseconds(2500)));
}

}  // namespace
