// The Linux desktop's notifications: the freedesktop notification service on the session bus,
// spoken to with libdbus on a thread of its own, so that a slow or missing service never holds
// up a frame and a notification due while the game sleeps is still shown on time.
#ifndef __EMSCRIPTEN__

#include <dbus/dbus.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <set>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "engine/platform/DesktopNotifications.h"
#include "engine/platform/Device.h"
#include "engine/platform/Log.h"

namespace engine {

namespace {

constexpr const char* kService = "org.freedesktop.Notifications";
constexpr const char* kPath = "/org/freedesktop/Notifications";
constexpr const char* kInterface = "org.freedesktop.Notifications";
constexpr const char* kDefaultAction = "default";
// A service that does not answer in this time is taken as absent.
constexpr int kCallTimeoutMs = 3000;

using Clock = std::chrono::steady_clock;

struct Request {
    enum class Kind { Post, CancelAll };
    Kind kind = Kind::Post;
    std::string summary;
    std::string body;
    std::string actionLabel;
    DesktopNotifications::Grouping grouping = DesktopNotifications::Grouping::Stack;
    Clock::time_point due;
    std::uint64_t sequence = 0;
};

// Servers that read markup in the body would take a story's "<" or "&" for a tag.
std::string EscapeMarkup(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

void AppendString(DBusMessageIter* iter, const std::string& text) {
    const char* value = text.c_str();
    dbus_message_iter_append_basic(iter, DBUS_TYPE_STRING, &value);
}

void AppendStringHint(DBusMessageIter* dict, const char* key, const std::string& value) {
    DBusMessageIter entry;
    DBusMessageIter variant;
    dbus_message_iter_open_container(dict, DBUS_TYPE_DICT_ENTRY, nullptr, &entry);
    dbus_message_iter_append_basic(&entry, DBUS_TYPE_STRING, &key);
    dbus_message_iter_open_container(&entry, DBUS_TYPE_VARIANT, DBUS_TYPE_STRING_AS_STRING,
                                     &variant);
    AppendString(&variant, value);
    dbus_message_iter_close_container(&entry, &variant);
    dbus_message_iter_close_container(dict, &entry);
}

// The session's bus as the desktop announces it, or the user's bus in its runtime folder. No bus
// is started on demand: one started for the game would have no notification service on it, and
// starting it can take half a minute.
std::string SessionBusAddress() {
    const char* announced = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (announced != nullptr && announced[0] != '\0') {
        return announced;
    }
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    struct stat info {};
    if (runtime != nullptr && runtime[0] == '/') {
        const std::string socket = std::string(runtime) + "/bus";
        if (::stat(socket.c_str(), &info) == 0 && S_ISSOCK(info.st_mode)) {
            return "unix:path=" + socket;
        }
    }
    return {};
}

std::string ErrorText(const DBusError& error, const char* fallback) {
    return error.message != nullptr ? error.message : fallback;
}

}  // namespace

struct DesktopNotifications::Worker {
    explicit Worker(Options given) : options(std::move(given)) {
        wakeFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
        thread = std::thread([this] { Run(); });
    }

    ~Worker() {
        {
            std::lock_guard<std::mutex> hold(lock);
            stopping = true;
        }
        Wake();
        thread.join();
        if (wakeFd >= 0) {
            ::close(wakeFd);
        }
    }

    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;

    void Push(Request request) {
        {
            std::lock_guard<std::mutex> hold(lock);
            request.sequence = ++requested;
            incoming.push_back(std::move(request));
        }
        Wake();
    }

    void Flush() {
        std::unique_lock<std::mutex> hold(lock);
        const std::uint64_t target = requested;
        handledChanged.wait(hold, [&] { return handled >= target; });
    }

private:
    void Wake() {
        const std::uint64_t one = 1;
        if (wakeFd >= 0) {
            [[maybe_unused]] const ssize_t written = ::write(wakeFd, &one, sizeof one);
        }
    }

    void Run() {
        Connect();
        while (true) {
            std::vector<Request> batch;
            bool stop = false;
            {
                std::lock_guard<std::mutex> hold(lock);
                batch.swap(incoming);
                stop = stopping;
            }
            std::uint64_t last = 0;
            for (Request& request : batch) {
                last = request.sequence;
                Handle(std::move(request));
            }
            if (last != 0) {
                std::lock_guard<std::mutex> hold(lock);
                handled = last;
                handledChanged.notify_all();
            }
            if (stop) {
                break;
            }
            SendDue();
            ReadSignals();
            WaitForWork();
        }
        Disconnect();
    }

    void Connect() {
        DBusError error;
        dbus_error_init(&error);
        const std::string address =
            options.busAddress.empty() ? SessionBusAddress() : options.busAddress;
        if (address.empty()) {
            GiveUp("no session bus (DBUS_SESSION_BUS_ADDRESS is not set)");
            return;
        }
        connection = dbus_connection_open_private(address.c_str(), &error);
        if (connection != nullptr && !dbus_bus_register(connection, &error)) {
            dbus_connection_close(connection);
            dbus_connection_unref(connection);
            connection = nullptr;
        }
        if (connection == nullptr) {
            GiveUp("no session bus (" + ErrorText(error, "unknown error") + ")");
            dbus_error_free(&error);
            return;
        }
        // The game outlives its bus: a desktop session that ends must not end the game with it.
        dbus_connection_set_exit_on_disconnect(connection, FALSE);
        // Clicks and closes come back as signals.
        const std::string rule =
            std::string("type='signal',interface='") + kInterface + "',path='" + kPath + "'";
        dbus_bus_add_match(connection, rule.c_str(), &error);
        if (dbus_error_is_set(&error)) {
            Log::Warning("Clicks on notifications will not be heard: " + ErrorText(error, ""));
            dbus_error_free(&error);
        }
    }

    void Disconnect() {
        if (connection != nullptr) {
            dbus_connection_flush(connection);
            dbus_connection_close(connection);
            dbus_connection_unref(connection);
            connection = nullptr;
        }
    }

    // Logged once; from then on notifications are dropped and the game goes on without them.
    void GiveUp(const std::string& why) {
        if (!unavailable) {
            Log::Warning("Desktop notifications are off: " + why);
        }
        unavailable = true;
        pending.clear();
    }

    void Handle(Request request) {
        if (unavailable) {
            return;
        }
        if (request.kind == Request::Kind::CancelAll) {
            pending.clear();
            CloseShown();
            return;
        }
        if (request.due <= Clock::now()) {
            Send(request);
        } else {
            pending.push_back(std::move(request));
        }
    }

    void SendDue() {
        const Clock::time_point now = Clock::now();
        auto due = std::stable_partition(pending.begin(), pending.end(),
                                         [&](const Request& r) { return r.due > now; });
        std::vector<Request> ready(std::make_move_iterator(due),
                                   std::make_move_iterator(pending.end()));
        pending.erase(due, pending.end());
        std::stable_sort(ready.begin(), ready.end(),
                         [](const Request& a, const Request& b) { return a.due < b.due; });
        for (const Request& request : ready) {
            Send(request);
        }
    }

    bool ServerReadsMarkup() {
        if (markupKnown) {
            return readsMarkup;
        }
        markupKnown = true;
        DBusMessage* call =
            dbus_message_new_method_call(kService, kPath, kInterface, "GetCapabilities");
        DBusError error;
        dbus_error_init(&error);
        DBusMessage* reply =
            dbus_connection_send_with_reply_and_block(connection, call, kCallTimeoutMs, &error);
        dbus_message_unref(call);
        if (reply == nullptr) {
            dbus_error_free(&error);
            return false;
        }
        DBusMessageIter iter;
        DBusMessageIter list;
        if (dbus_message_iter_init(reply, &iter) &&
            dbus_message_iter_get_arg_type(&iter) == DBUS_TYPE_ARRAY) {
            dbus_message_iter_recurse(&iter, &list);
            while (dbus_message_iter_get_arg_type(&list) == DBUS_TYPE_STRING) {
                const char* capability = nullptr;
                dbus_message_iter_get_basic(&list, &capability);
                if (std::string_view(capability) == "body-markup") {
                    readsMarkup = true;
                }
                dbus_message_iter_next(&list);
            }
        }
        dbus_message_unref(reply);
        return readsMarkup;
    }

    void Send(const Request& request) {
        if (connection == nullptr || unavailable) {
            return;
        }
        const bool markup = ServerReadsMarkup();
        DBusMessage* call = dbus_message_new_method_call(kService, kPath, kInterface, "Notify");
        DBusMessageIter args;
        dbus_message_iter_init_append(call, &args);
        AppendString(&args, options.appName);
        const dbus_uint32_t replaces =
            request.grouping == Grouping::ReplacePrevious && shown.count(lastShown) != 0 ? lastShown
                                                                                         : 0;
        dbus_message_iter_append_basic(&args, DBUS_TYPE_UINT32, &replaces);
        AppendString(&args, options.icon);
        AppendString(&args, request.summary);
        AppendString(&args, markup ? EscapeMarkup(request.body) : request.body);
        DBusMessageIter actions;
        dbus_message_iter_open_container(&args, DBUS_TYPE_ARRAY, DBUS_TYPE_STRING_AS_STRING,
                                         &actions);
        AppendString(&actions, kDefaultAction);
        AppendString(&actions, request.actionLabel);
        dbus_message_iter_close_container(&args, &actions);
        DBusMessageIter hints;
        dbus_message_iter_open_container(&args, DBUS_TYPE_ARRAY, "{sv}", &hints);
        if (!options.desktopEntry.empty()) {
            AppendStringHint(&hints, "desktop-entry", options.desktopEntry);
        }
        AppendStringHint(&hints, "category", "im.received");
        dbus_message_iter_close_container(&args, &hints);
        const dbus_int32_t expire = -1;  // the server's own habit
        dbus_message_iter_append_basic(&args, DBUS_TYPE_INT32, &expire);

        DBusError error;
        dbus_error_init(&error);
        DBusMessage* reply =
            dbus_connection_send_with_reply_and_block(connection, call, kCallTimeoutMs, &error);
        dbus_message_unref(call);
        if (reply == nullptr) {
            GiveUp("no notification service on the session bus (" + ErrorText(error, "no answer") +
                   ")");
            dbus_error_free(&error);
            return;
        }
        dbus_uint32_t id = 0;
        if (dbus_message_get_args(reply, &error, DBUS_TYPE_UINT32, &id, DBUS_TYPE_INVALID)) {
            if (replaces != 0 && replaces != id) {
                shown.erase(replaces);
            }
            shown.insert(id);
            lastShown = id;
        } else {
            dbus_error_free(&error);
        }
        dbus_message_unref(reply);
    }

    void CloseShown() {
        if (connection == nullptr) {
            return;
        }
        for (dbus_uint32_t id : shown) {
            DBusMessage* call =
                dbus_message_new_method_call(kService, kPath, kInterface, "CloseNotification");
            dbus_message_append_args(call, DBUS_TYPE_UINT32, &id, DBUS_TYPE_INVALID);
            dbus_connection_send(connection, call, nullptr);
            dbus_message_unref(call);
        }
        dbus_connection_flush(connection);
        shown.clear();
        lastShown = 0;
    }

    void ReadSignals() {
        if (connection == nullptr) {
            return;
        }
        dbus_connection_read_write(connection, 0);
        while (DBusMessage* message = dbus_connection_pop_message(connection)) {
            dbus_uint32_t id = 0;
            if (dbus_message_is_signal(message, kInterface, "ActionInvoked")) {
                const char* action = nullptr;
                if (dbus_message_get_args(message, nullptr, DBUS_TYPE_UINT32, &id, DBUS_TYPE_STRING,
                                          &action, DBUS_TYPE_INVALID) &&
                    shown.count(id) != 0) {
                    Device::RaiseWindow();
                }
            } else if (dbus_message_is_signal(message, kInterface, "NotificationClosed")) {
                if (dbus_message_get_args(message, nullptr, DBUS_TYPE_UINT32, &id,
                                          DBUS_TYPE_INVALID)) {
                    shown.erase(id);
                }
            } else if (dbus_message_is_signal(message, DBUS_INTERFACE_LOCAL, "Disconnected")) {
                dbus_message_unref(message);
                dbus_connection_close(connection);
                dbus_connection_unref(connection);
                connection = nullptr;
                GiveUp("the session bus went away");
                return;
            }
            dbus_message_unref(message);
        }
    }

    // Sleeps until a request comes, the bus has something to say or a notification falls due.
    void WaitForWork() {
        int timeout = -1;
        if (!pending.empty()) {
            Clock::time_point next = pending.front().due;
            for (const Request& request : pending) {
                next = std::min(next, request.due);
            }
            const auto wait = std::chrono::ceil<std::chrono::milliseconds>(next - Clock::now());
            timeout = static_cast<int>(std::clamp<long long>(wait.count(), 0, 60'000));
        }
        pollfd fds[2] = {{wakeFd, POLLIN, 0}, {-1, POLLIN, 0}};
        int bus = -1;
        if (connection != nullptr && dbus_connection_get_unix_fd(connection, &bus)) {
            fds[1].fd = bus;
        }
        if (::poll(fds, 2, timeout) > 0 && (fds[0].revents & POLLIN) != 0) {
            std::uint64_t count = 0;
            [[maybe_unused]] const ssize_t got = ::read(wakeFd, &count, sizeof count);
        }
    }

    Options options;
    std::mutex lock;
    std::condition_variable handledChanged;
    std::vector<Request> incoming;
    std::uint64_t requested = 0;
    std::uint64_t handled = 0;
    bool stopping = false;
    int wakeFd = -1;

    // The worker thread's own.
    DBusConnection* connection = nullptr;
    bool unavailable = false;
    bool markupKnown = false;
    bool readsMarkup = false;
    std::vector<Request> pending;
    std::set<dbus_uint32_t> shown;
    dbus_uint32_t lastShown = 0;

    // Last: started once everything above is in place.
    std::thread thread;
};

DesktopNotifications::DesktopNotifications(Options given) : options(std::move(given)) {}

DesktopNotifications::~DesktopNotifications() = default;

void DesktopNotifications::Post(const std::string& summary, const std::string& body,
                                int delaySeconds, Grouping grouping,
                                const std::string& actionLabel) {
    if (!worker) {
        worker = std::make_unique<Worker>(options);
    }
    Request request;
    request.summary = summary;
    request.body = body;
    request.actionLabel = actionLabel;
    request.grouping = grouping;
    request.due = Clock::now() + std::chrono::seconds(std::max(delaySeconds, 0));
    worker->Push(std::move(request));
}

void DesktopNotifications::CancelAll() {
    // Nothing was ever posted: no thread, no bus.
    if (worker) {
        Request request;
        request.kind = Request::Kind::CancelAll;
        worker->Push(std::move(request));
    }
}

void DesktopNotifications::Flush() {
    if (worker) {
        worker->Flush();
    }
}

void DesktopNotifications::AskPermission() {}

}  // namespace engine

#endif
