/*
 * Performs one blocking HTTP request at a time per calling thread, through a libcurl that is
 * loaded at run time. HttpPerform first waits at a process-wide gate, then loads the library, sets
 * up an easy handle and drives it; libcurl hands headers and body to callbacks that fill the
 * response. Failures come back in the response's curlCode and error. Another thread may cancel at
 * any point: a flag is set first, then whichever wait is in progress, the gate's or the
 * transfer's, is woken to see it.
 */
#include "platform/net/Http.h"

#include <curl/curl.h>
#include <dlfcn.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace tv {

namespace {

// libcurl is opened on the first request, on the worker thread that makes it: with its TLS,
// Kerberos and LDAP libraries it is some thirty shared objects, which a program linked to it
// would map before main. A run that never goes online never loads it.
struct Curl {
  // Taking each type from libcurl's own declaration makes the compiler check calls through these
  // pointers, while decltype alone creates no link-time reference to the library.
  decltype(&curl_global_init) global_init = nullptr;
  decltype(&curl_easy_init) easy_init = nullptr;
  decltype(&curl_easy_setopt) easy_setopt = nullptr;
  decltype(&curl_easy_getinfo) easy_getinfo = nullptr;
  decltype(&curl_easy_perform) easy_perform = nullptr;
  decltype(&curl_easy_cleanup) easy_cleanup = nullptr;
  decltype(&curl_easy_strerror) easy_strerror = nullptr;
  decltype(&curl_slist_append) slist_append = nullptr;
  decltype(&curl_slist_free_all) slist_free_all = nullptr;
  decltype(&curl_multi_init) multi_init = nullptr;
  decltype(&curl_multi_add_handle) multi_add_handle = nullptr;
  decltype(&curl_multi_remove_handle) multi_remove_handle = nullptr;
  decltype(&curl_multi_cleanup) multi_cleanup = nullptr;
  decltype(&curl_multi_perform) multi_perform = nullptr;
  decltype(&curl_multi_info_read) multi_info_read = nullptr;
  decltype(&curl_multi_poll) multi_poll = nullptr;
  decltype(&curl_multi_wakeup) multi_wakeup = nullptr;
  std::string error;  // why it is not there
  bool ok() const { return error.empty(); }
};

// Keeps the first missing name: later failures leave error alone, so the message names one
// function and ok() stays false.
template <typename F>
void Bind(void* lib, const char* name, F& f, std::string& error) {
  f = reinterpret_cast<F>(dlsym(lib, name));
  if (!f && error.empty()) error = std::string("libcurl has no ") + name;
}

// Any failure leaves error set, and callers must check ok() before using a pointer, since some may
// be null.
Curl LoadCurl() {
  Curl c;
  void* lib = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);  // kept for the rest of the run
  if (!lib) {
    const char* why = dlerror();
    c.error = std::string("no HTTP library (") + (why ? why : "libcurl.so.4") + ")";
    return c;
  }
  Bind(lib, "curl_global_init", c.global_init, c.error);
  Bind(lib, "curl_easy_init", c.easy_init, c.error);
  Bind(lib, "curl_easy_setopt", c.easy_setopt, c.error);
  Bind(lib, "curl_easy_getinfo", c.easy_getinfo, c.error);
  Bind(lib, "curl_easy_perform", c.easy_perform, c.error);
  Bind(lib, "curl_easy_cleanup", c.easy_cleanup, c.error);
  Bind(lib, "curl_easy_strerror", c.easy_strerror, c.error);
  Bind(lib, "curl_slist_append", c.slist_append, c.error);
  Bind(lib, "curl_slist_free_all", c.slist_free_all, c.error);
  Bind(lib, "curl_multi_init", c.multi_init, c.error);
  Bind(lib, "curl_multi_add_handle", c.multi_add_handle, c.error);
  Bind(lib, "curl_multi_remove_handle", c.multi_remove_handle, c.error);
  Bind(lib, "curl_multi_cleanup", c.multi_cleanup, c.error);
  Bind(lib, "curl_multi_perform", c.multi_perform, c.error);
  Bind(lib, "curl_multi_info_read", c.multi_info_read, c.error);
  Bind(lib, "curl_multi_poll", c.multi_poll, c.error);
  Bind(lib, "curl_multi_wakeup", c.multi_wakeup, c.error);
  // Runs only when every function was bound; otherwise global_init itself could be null.
  if (c.ok() && c.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) c.error = "libcurl did not start";
  return c;
}

// Thread-safe: the first caller loads, the others wait for it.
const Curl& CurlApi() {
  // A failed load is kept as well, so later requests report the same error without trying again.
  static const Curl api = LoadCurl();
  return api;
}

// One gate serves all requests. The mutex guards held, and wake is signalled on release and on
// cancel.
struct Gate {
  std::mutex mutex;
  std::condition_variable wake;
  bool held = false;
};

Gate& RequestGate() {
  static Gate gate;
  return gate;
}

// False when cancelled while held.
bool WaitForGate(HttpCancel* cancel) {
  Gate& g = RequestGate();
  std::unique_lock lock(g.mutex);
  while (g.held) {
    if (cancel && cancel->cancelled()) return false;
    // The loop tests held and the flag again after each wake-up, so a spurious one or a time-out
    // does no harm.
    g.wake.wait_for(lock, std::chrono::milliseconds(100));  // Cancel also wakes it
  }
  // Also catches a request cancelled while the gate was open, where the loop body never ran.
  return !(cancel && cancel->cancelled());
}

// What the callbacks get as their user pointer. It owns nothing and lives on HttpPerform's stack,
// so it must outlast the transfer.
struct Transfer {
  const HttpRequest* request;
  HttpCancel* cancel;
  HttpResponse* response;
  bool tooLong = false;
};

size_t OnBody(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  size_t n = size * count;
  // The limit is inclusive: with maxBodyBytes 10 and 8 bytes held, a chunk of 2 is kept and a
  // chunk of 3 ends the transfer.
  if (t->response->body.size() + n > t->request->maxBodyBytes) {
    t->tooLong = true;
    return 0;  // makes libcurl fail the transfer
  }
  t->response->body.append(data, n);
  return n;
}

// Called once per header line. "Content-Type: text/html\r\n" is stored as "content-type" with
// "text/html"; the status line and the closing blank line have no colon and are skipped. When a
// name repeats, the last value wins.
size_t OnHeader(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  size_t n = size * count;
  std::string line(data, n);
  auto colon = line.find(':');
  if (colon != std::string::npos) {
    std::string name = line.substr(0, colon);
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    std::string value = line.substr(colon + 1);
    auto first = value.find_first_not_of(" \t");
    auto last = value.find_last_not_of(" \t\r\n");
    value = first == std::string::npos ? std::string() : value.substr(first, last - first + 1);
    t->response->headers[name] = value;
  }
  // Any other count would make libcurl fail the transfer.
  return n;
}

// A nonzero return aborts the transfer with CURLE_ABORTED_BY_CALLBACK.
int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  auto* t = static_cast<Transfer*>(user);
  return t->cancel && t->cancel->cancelled() ? 1 : 0;
}

}  // namespace

// Registers the transfer's multi handle with its cancel object for as long as it runs.
class HttpTransferGuard {
 public:
  HttpTransferGuard(HttpCancel* cancel, CURLM* multi) : cancel_(cancel) {
    if (!cancel_) return;
    std::lock_guard lock(cancel_->mutex_);
    cancel_->multi_ = multi;
  }
  // Takes the same mutex as Cancel, so a wake-up in progress finishes before the handle can be
  // cleaned up.
  ~HttpTransferGuard() {
    if (!cancel_) return;
    std::lock_guard lock(cancel_->mutex_);
    cancel_->multi_ = nullptr;
  }

 private:
  HttpCancel* cancel_;
};

void HttpCancel::Cancel() {
  // Must come before the wake-ups, or a woken thread could find the flag unset and wait again. The
  // gate's lock is released before mutex_ is taken, so the two are never held together.
  flag_ = true;
  {
    Gate& g = RequestGate();
    std::lock_guard gate(g.mutex);
    g.wake.notify_all();
  }
  std::lock_guard lock(mutex_);
  if (multi_) CurlApi().multi_wakeup(static_cast<CURLM*>(multi_));  // set only once it is loaded
}

namespace {

// The transfer through a multi handle, so Cancel can wake the wait and end it at once.
CURLcode Perform(const Curl& curl, CURL* easy, HttpCancel* cancel) {
  CURLM* multi = curl.multi_init();
  // Without a multi handle the request still runs, but cancelling then relies on OnProgress alone.
  if (!multi) return curl.easy_perform(easy);
  curl.multi_add_handle(multi, easy);
  CURLcode result = CURLE_OK;
  {
    // The inner scope ends the registration before multi_cleanup below frees the handle Cancel
    // would use.
    HttpTransferGuard guard(cancel, multi);
    bool finished = false;
    while (!finished) {
      // Tested after registering: a Cancel that came earlier found no handle to wake, but its flag
      // is seen here.
      if (cancel && cancel->cancelled()) {
        result = CURLE_ABORTED_BY_CALLBACK;
        break;
      }
      int running = 0;
      if (curl.multi_perform(multi, &running) != CURLM_OK) {
        result = CURLE_FAILED_INIT;
        break;
      }
      int queued = 0;
      while (CURLMsg* msg = curl.multi_info_read(multi, &queued)) {
        if (msg->msg == CURLMSG_DONE) {
          result = msg->data.result;
          finished = true;
        }
      }
      // Returns early on socket activity or a wake-up; otherwise the loop comes round after at
      // most 200 ms.
      if (!finished) curl.multi_poll(multi, nullptr, 0, 200, nullptr);
    }
  }
  curl.multi_remove_handle(multi, easy);
  curl.multi_cleanup(multi);
  return result;
}

}  // namespace

// CURLE_OK means an answer arrived, not that the server agreed: a 404 keeps its status and body
// and leaves error empty.
HttpResponse HttpPerform(const HttpRequest& request, HttpCancel* cancel) {
  HttpResponse response;
  // A request cancelled before it starts needs no library (the game quitting at boot).
  if (!WaitForGate(cancel)) {
    response.curlCode = CURLE_ABORTED_BY_CALLBACK;
    response.error = "cancelled before it started";
    return response;
  }
  const Curl& api = CurlApi();
  if (!api.ok()) {
    response.curlCode = CURLE_FAILED_INIT;
    response.error = api.error;
    return response;
  }
  CURL* curl = api.easy_init();
  if (!curl) {
    response.curlCode = CURLE_FAILED_INIT;
    response.error = "cannot start a transfer";
    return response;
  }
  Transfer transfer{&request, cancel, &response};
  char errorText[CURL_ERROR_SIZE] = {};
  curl_slist* headers = nullptr;
  for (const std::string& h : request.headers) headers = api.slist_append(headers, h.c_str());

  api.easy_setopt(curl, CURLOPT_URL, request.url.c_str());
  api.easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  // A redirect is returned as it is, with its 3xx status and the target under "location" in the
  // headers.
  api.easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
  api.easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);  // time-outs without signals: safe off the main thread
  api.easy_setopt(curl, CURLOPT_TIMEOUT_MS, request.timeoutMs);
  // A connect limit of zero or less falls back to the total: 0 with timeoutMs 5000 gives 5000.
  api.easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS,
                   request.connectTimeoutMs > 0 ? request.connectTimeoutMs : request.timeoutMs);
  api.easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnBody);
  api.easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
  api.easy_setopt(curl, CURLOPT_HEADERFUNCTION, OnHeader);
  api.easy_setopt(curl, CURLOPT_HEADERDATA, &transfer);
  api.easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
  api.easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
  // libcurl leaves progress calls off by default; without this OnProgress would not run.
  api.easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  api.easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
  if (headers) api.easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
  if (request.method == "POST") {
    api.easy_setopt(curl, CURLOPT_POST, 1L);
    // The explicit size lets a body hold zero bytes. libcurl does not copy POSTFIELDS, so
    // request.body must stay unchanged until the transfer ends.
    api.easy_setopt(curl, CURLOPT_POSTFIELDSIZE, long(request.body.size()));
    api.easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.c_str());
  }

  CURLcode code = Perform(api, curl, cancel);
  response.curlCode = int(code);
  if (code == CURLE_OK) {
    api.easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response.status);
  } else {
    // A partly received body is dropped, while headers already collected stay.
    response.status = 0;
    response.body.clear();
    // Comes first because libcurl would only report a write error for the stop made in OnBody.
    if (transfer.tooLong) response.error = "the answer is longer than " + std::to_string(request.maxBodyBytes) + " bytes";
    else response.error = errorText[0] ? errorText : api.easy_strerror(code);
  }
  // The handle refers to this list during the transfer, so it is freed only after Perform returns.
  api.slist_free_all(headers);
  api.easy_cleanup(curl);
  return response;
}

// Stops only requests that have not yet passed the gate; running ones go on. Holds are not
// counted, so one release undoes several.
void HoldHttpRequests() {
  Gate& g = RequestGate();
  std::lock_guard lock(g.mutex);
  g.held = true;
}

void ReleaseHttpRequests() {
  Gate& g = RequestGate();
  {
    std::lock_guard lock(g.mutex);
    g.held = false;
  }
  g.wake.notify_all();
}

}  // namespace tv
