#pragma once

// A private session bus for one test (its own dbus-daemon, never the desktop's), and a
// stand-in for the desktop's notification service on it that keeps what it is asked.

#include <dbus/dbus.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace bustest {

struct Notify {
    std::string appName;
    std::uint32_t replaces = 0;
    std::string icon;
    std::string summary;
    std::string body;
    std::vector<std::string> actions;
    std::string desktopEntry;  // the hint
};

// dbus-daemon with a configuration of our own: no service directories (nothing is started on
// demand), anyone may own any name.
class PrivateSessionBus {
public:
    explicit PrivateSessionBus(const std::filesystem::path& folder) {
        const std::filesystem::path config = folder / "bus.conf";
        std::ofstream(config) << "<busconfig><type>session</type>"
                                 "<listen>unix:dir="
                              << folder.string()
                              << "</listen><auth>EXTERNAL</auth>"
                                 "<policy context=\"default\">"
                                 "<allow send_destination=\"*\" eavesdrop=\"true\"/>"
                                 "<allow eavesdrop=\"true\"/><allow own=\"*\"/>"
                                 "</policy></busconfig>";
        int out[2];
        if (::pipe(out) != 0) {
            return;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        // Its complaints (a file limit it may not raise) are no concern of the test's.
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        std::string program = "dbus-daemon";
        std::string configArg = "--config-file=" + config.string();
        std::string nofork = "--nofork";
        std::string print = "--print-address=1";
        char* argv[] = {program.data(), configArg.data(), nofork.data(), print.data(), nullptr};
        const int spawned = ::posix_spawnp(&pid, "dbus-daemon", &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);
        if (spawned != 0) {
            pid = 0;
            ::close(out[0]);
            return;
        }
        // The daemon prints its address once it listens.
        std::string line;
        char c = 0;
        while (::read(out[0], &c, 1) == 1 && c != '\n') {
            line += c;
        }
        ::close(out[0]);
        address = line;
    }

    ~PrivateSessionBus() {
        if (pid > 0) {
            ::kill(pid, SIGTERM);
            ::waitpid(pid, nullptr, 0);
        }
    }

    PrivateSessionBus(const PrivateSessionBus&) = delete;
    PrivateSessionBus& operator=(const PrivateSessionBus&) = delete;

    // Empty when the daemon could not be started.
    std::string address;

    static bool DaemonInstalled() {
        const char* path = std::getenv("PATH");
        std::string paths = path ? path : "/usr/bin:/bin";
        std::size_t start = 0;
        while (start <= paths.size()) {
            const std::size_t end = std::min(paths.find(':', start), paths.size());
            if (::access((paths.substr(start, end - start) + "/dbus-daemon").c_str(), X_OK) == 0)
                return true;
            start = end + 1;
        }
        return false;
    }

private:
    pid_t pid = 0;
};

// Owns org.freedesktop.Notifications on the bus and answers like a desktop's service.
class NotificationService {
public:
    explicit NotificationService(const std::string& address) {
        connection = dbus_connection_open_private(address.c_str(), nullptr);
        if (connection == nullptr || !dbus_bus_register(connection, nullptr)) {
            return;
        }
        owned = dbus_bus_request_name(connection, "org.freedesktop.Notifications",
                                      DBUS_NAME_FLAG_DO_NOT_QUEUE,
                                      nullptr) == DBUS_REQUEST_NAME_REPLY_PRIMARY_OWNER;
        thread = std::thread([this] { Serve(); });
    }

    ~NotificationService() {
        stop = true;
        if (thread.joinable()) {
            thread.join();
        }
        if (connection != nullptr) {
            dbus_connection_close(connection);
            dbus_connection_unref(connection);
        }
    }

    bool Ready() const { return owned; }

    // Waits (a few seconds at most) until `count` notifications have come, and returns them.
    std::vector<Notify> WaitForNotifications(std::size_t count) {
        std::unique_lock<std::mutex> hold(lock);
        changed.wait_for(hold, std::chrono::seconds(5), [&] { return received.size() >= count; });
        return received;
    }
    std::vector<Notify> Notifications() {
        std::lock_guard<std::mutex> hold(lock);
        return received;
    }
    std::vector<std::uint32_t> WaitForClosed(std::size_t count) {
        std::unique_lock<std::mutex> hold(lock);
        changed.wait_for(hold, std::chrono::seconds(5), [&] { return closed.size() >= count; });
        return closed;
    }

    // The player clicks notification `id`.
    void Click(std::uint32_t id) {
        std::lock_guard<std::mutex> hold(lock);
        clicks.push_back(id);
    }

private:
    void Serve() {
        while (!stop) {
            dbus_connection_read_write(connection, 20);
            while (DBusMessage* message = dbus_connection_pop_message(connection)) {
                Answer(message);
                dbus_message_unref(message);
            }
            std::vector<std::uint32_t> pendingClicks;
            {
                std::lock_guard<std::mutex> hold(lock);
                pendingClicks.swap(clicks);
            }
            for (std::uint32_t id : pendingClicks) {
                Signal("ActionInvoked", id, "default");
            }
        }
    }

    void Signal(const char* name, std::uint32_t id, const char* action) {
        DBusMessage* signal = dbus_message_new_signal("/org/freedesktop/Notifications",
                                                      "org.freedesktop.Notifications", name);
        if (action != nullptr) {
            dbus_message_append_args(signal, DBUS_TYPE_UINT32, &id, DBUS_TYPE_STRING, &action,
                                     DBUS_TYPE_INVALID);
        } else {
            const std::uint32_t reason = 3;  // closed by a call
            dbus_message_append_args(signal, DBUS_TYPE_UINT32, &id, DBUS_TYPE_UINT32, &reason,
                                     DBUS_TYPE_INVALID);
        }
        dbus_connection_send(connection, signal, nullptr);
        dbus_message_unref(signal);
        dbus_connection_flush(connection);
    }

    static std::string NextString(DBusMessageIter* iter) {
        const char* text = "";
        if (dbus_message_iter_get_arg_type(iter) == DBUS_TYPE_STRING)
            dbus_message_iter_get_basic(iter, &text);
        dbus_message_iter_next(iter);
        return text;
    }

    void Answer(DBusMessage* message) {
        const char* interface = "org.freedesktop.Notifications";
        DBusMessage* reply = nullptr;
        if (dbus_message_is_method_call(message, interface, "GetCapabilities")) {
            reply = dbus_message_new_method_return(message);
            const char* capabilities[] = {"body", "actions"};
            const char** list = capabilities;
            dbus_message_append_args(reply, DBUS_TYPE_ARRAY, DBUS_TYPE_STRING, &list, 2,
                                     DBUS_TYPE_INVALID);
        } else if (dbus_message_is_method_call(message, interface, "Notify")) {
            Notify notify;
            DBusMessageIter iter;
            dbus_message_iter_init(message, &iter);
            notify.appName = NextString(&iter);
            dbus_message_iter_get_basic(&iter, &notify.replaces);
            dbus_message_iter_next(&iter);
            notify.icon = NextString(&iter);
            notify.summary = NextString(&iter);
            notify.body = NextString(&iter);
            DBusMessageIter list;
            dbus_message_iter_recurse(&iter, &list);
            while (dbus_message_iter_get_arg_type(&list) == DBUS_TYPE_STRING) {
                notify.actions.push_back(NextString(&list));
            }
            dbus_message_iter_next(&iter);
            DBusMessageIter hints;
            dbus_message_iter_recurse(&iter, &hints);
            while (dbus_message_iter_get_arg_type(&hints) == DBUS_TYPE_DICT_ENTRY) {
                DBusMessageIter entry;
                DBusMessageIter variant;
                dbus_message_iter_recurse(&hints, &entry);
                const std::string key = NextString(&entry);
                dbus_message_iter_recurse(&entry, &variant);
                if (key == "desktop-entry")
                    notify.desktopEntry = NextString(&variant);
                dbus_message_iter_next(&hints);
            }
            const std::uint32_t id = notify.replaces != 0 ? notify.replaces : ++lastId;
            reply = dbus_message_new_method_return(message);
            dbus_message_append_args(reply, DBUS_TYPE_UINT32, &id, DBUS_TYPE_INVALID);
            std::lock_guard<std::mutex> hold(lock);
            received.push_back(notify);
            changed.notify_all();
        } else if (dbus_message_is_method_call(message, interface, "CloseNotification")) {
            std::uint32_t id = 0;
            dbus_message_get_args(message, nullptr, DBUS_TYPE_UINT32, &id, DBUS_TYPE_INVALID);
            reply = dbus_message_new_method_return(message);
            Signal("NotificationClosed", id, nullptr);
            std::lock_guard<std::mutex> hold(lock);
            closed.push_back(id);
            changed.notify_all();
        }
        if (reply != nullptr) {
            dbus_connection_send(connection, reply, nullptr);
            dbus_message_unref(reply);
            dbus_connection_flush(connection);
        }
    }

    DBusConnection* connection = nullptr;
    bool owned = false;
    std::thread thread;
    std::atomic<bool> stop{false};
    std::mutex lock;
    std::condition_variable changed;
    std::vector<Notify> received;
    std::vector<std::uint32_t> closed;
    std::vector<std::uint32_t> clicks;
    std::uint32_t lastId = 0;
};

}  // namespace bustest
