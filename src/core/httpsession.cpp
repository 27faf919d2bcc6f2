#include "httpsession.h"

#include "curllibrary.h"
#include "curlsockets.h"
#include "mainqueue.h"
#include "transportfailure.h"

#include <QCoreApplication>
#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>

#include <qcoro/qcorosignal.h>

#include <memory>
#include <tuple>
#include <unordered_map>

namespace {

// Asked for only once a request found the library loaded.
const CurlLibrary &curl()
{
    return CurlLibrary::instance().value();
}

// The text after a field's colon and the one space that customarily follows it,
// without the line end: white space that a server put around a value stays.
QByteArray fieldValue(QByteArray text)
{
    if (text.endsWith("\r\n"))
        text.chop(2);
    else if (text.endsWith('\n'))
        text.chop(1);
    if (text.startsWith(' '))
        text.remove(0, 1);
    return text;
}

// One GET under way. It ends exactly once: `done` is emitted when its answer is set.
class Transfer : public QObject
{
    Q_OBJECT

public:
    Transfer(const QUrl &url, const QList<HttpHeader> &headers, HttpLimits limits);
    ~Transfer() override;

    CURL *handle() const { return m_handle; }
    bool isDone() const { return m_done; }
    // The ports of the connection the request went out on; absent before it was sent.
    std::optional<std::pair<long, long>> connectionPorts() const { return m_connectionPorts; }
    HttpAnswer answer() const { return m_answer; }

    // What curl said at the end, unless a limit ended the transfer first.
    void end(CURLcode result);
    void endEarly(HttpAnswer::Failure failure);

signals:
    void done();
    // A limit was passed: the session removes the transfer.
    void stopRequested();

private:
    static size_t onHeader(char *data, size_t size, size_t count, void *self);
    static size_t onBody(char *data, size_t size, size_t count, void *self);
    static int onRequest(void *self, char *remoteAddress, char *localAddress, int remotePort, int localPort);
    void heard() { m_idle.start(); }
    void announce();

    CURL *m_handle;
    curl_slist *m_requestHeaders = nullptr;
    char m_error[CURL_ERROR_SIZE] = {};
    HttpLimits m_limits;
    qint64 m_headerBytes = 0;
    HttpAnswer m_answer;
    std::optional<HttpAnswer::Failure> m_stoppedBy;
    std::optional<std::pair<long, long>> m_connectionPorts;
    bool m_resendStopped = false;
    QTimer m_idle;
    QTimer m_total;
    bool m_done = false;
};

// The one curl multi handle, driven by socket notifiers and a timer.
class Session : public QObject
{
public:
    Session();

    void start(Transfer *transfer);
    void stop(Transfer *transfer, HttpAnswer::Failure failure);
    void dropConnections() const { m_sockets.dropAll(); }

private:
    struct Watch {
        std::unique_ptr<QSocketNotifier, void (*)(QSocketNotifier *)> read{nullptr, nullptr};
        std::unique_ptr<QSocketNotifier, void (*)(QSocketNotifier *)> write{nullptr, nullptr};
    };

    static int onSocket(CURL *, curl_socket_t socket, int what, void *self, void *);
    static int onTimer(CURLM *, long milliseconds, void *self);
    void act(curl_socket_t socket, int events);
    void collect();

    CURLM *m_multi;
    CurlSockets m_sockets;
    QTimer m_timer;
    std::unordered_map<curl_socket_t, Watch> m_watches;
};

Transfer::Transfer(const QUrl &url, const QList<HttpHeader> &headers, HttpLimits limits)
    : m_handle(curl().easyInit()), m_limits(limits)
{
    for (const auto &[name, value] : headers)
        m_requestHeaders = curl().slistAppend(m_requestHeaders, (name + ": " + value).constData());
    curl().easySetopt(m_handle, CURLOPT_URL, url.toEncoded().constData());
    curl().easySetopt(m_handle, CURLOPT_PROTOCOLS_STR, "http,https");
    curl().easySetopt(m_handle, CURLOPT_HTTPGET, 1L);
    curl().easySetopt(m_handle, CURLOPT_HTTPHEADER, m_requestHeaders);
    curl().easySetopt(m_handle, CURLOPT_HTTP_VERSION, long(CURL_HTTP_VERSION_2TLS));
    // Wait for a connection to the same server to say whether it takes more streams.
    curl().easySetopt(m_handle, CURLOPT_PIPEWAIT, 1L);
    curl().easySetopt(m_handle, CURLOPT_NOSIGNAL, 1L);
    curl().easySetopt(m_handle, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(limits.bodyBytes));
    // Answers are a few KiB; the default 16 KiB receive buffer per transfer
    // adds up when every account asks at once.
    curl().easySetopt(m_handle, CURLOPT_BUFFERSIZE, 4096L);
    for (const auto &[variable, option] : {std::pair{"SSL_CERT_FILE", CURLOPT_CAINFO}, {"SSL_CERT_DIR", CURLOPT_CAPATH}}) {
        const QByteArray value = qgetenv(variable);
        if (!value.isEmpty())
            curl().easySetopt(m_handle, option, value.constData());
    }
    curl().easySetopt(m_handle, CURLOPT_ERRORBUFFER, m_error);
    curl().easySetopt(m_handle, CURLOPT_HEADERFUNCTION, &Transfer::onHeader);
    curl().easySetopt(m_handle, CURLOPT_HEADERDATA, this);
    curl().easySetopt(m_handle, CURLOPT_WRITEFUNCTION, &Transfer::onBody);
    curl().easySetopt(m_handle, CURLOPT_WRITEDATA, this);
    curl().easySetopt(m_handle, CURLOPT_PREREQFUNCTION, &Transfer::onRequest);
    curl().easySetopt(m_handle, CURLOPT_PREREQDATA, this);
    curl().easySetopt(m_handle, CURLOPT_PRIVATE, this);

    for (auto [timer, interval] : {std::pair{&m_idle, limits.idle}, std::pair{&m_total, limits.total}}) {
        timer->setSingleShot(true);
        timer->setTimerType(Qt::PreciseTimer);
        timer->setInterval(interval);
        connect(timer, &QTimer::timeout, this, [this] {
            m_stoppedBy = HttpAnswer::Failure::timedOut;
            emit stopRequested();
        });
        timer->start();
    }
}

Transfer::~Transfer()
{
    curl().easyCleanup(m_handle);
    curl().slistFreeAll(m_requestHeaders);
}

size_t Transfer::onHeader(char *data, size_t size, size_t count, void *self)
{
    auto *transfer = static_cast<Transfer *>(self);
    const size_t length = size * count;
    transfer->heard();
    transfer->m_headerBytes += qint64(length);
    if (transfer->m_headerBytes > transfer->m_limits.headerBytes) {
        transfer->m_stoppedBy = HttpAnswer::Failure::tooLarge;
        return 0;
    }
    const QByteArray line(data, qsizetype(length));
    // Each answer starts with its status line; only the last one's fields count
    // (an interim "100 Continue" has its own).
    if (line.startsWith("HTTP/")) {
        transfer->m_answer.headers.clear();
        return length;
    }
    const qsizetype colon = line.indexOf(':');
    if (colon > 0)
        transfer->m_answer.headers.append({line.left(colon), fieldValue(line.mid(colon + 1))});
    return length;
}

size_t Transfer::onBody(char *data, size_t size, size_t count, void *self)
{
    auto *transfer = static_cast<Transfer *>(self);
    const size_t length = size * count;
    transfer->heard();
    if (transfer->m_answer.body.size() + qint64(length) > transfer->m_limits.bodyBytes) {
        transfer->m_stoppedBy = HttpAnswer::Failure::tooLarge;
        return 0;
    }
    transfer->m_answer.body.append(data, qsizetype(length));
    return length;
}

int Transfer::onRequest(void *self, char *, char *, int remotePort, int localPort)
{
    auto *transfer = static_cast<Transfer *>(self);
    // libcurl sends a request again on a fresh connection when a reused one
    // closed without answering. Each request goes out once: a rate-limited
    // service counts every copy, and the next refresh asks again anyway.
    if (transfer->m_connectionPorts) {
        transfer->m_resendStopped = true;
        return CURL_PREREQFUNC_ABORT;
    }
    transfer->m_connectionPorts = {localPort, remotePort};
    return CURL_PREREQFUNC_OK;
}

void Transfer::end(CURLcode result)
{
    if (m_stoppedBy) {
        endEarly(*m_stoppedBy);
        return;
    }
    // A body announced larger than the limit, or one header line past curl's
    // own bound (100 KiB), which it reports as running out of memory.
    if (result == CURLE_FILESIZE_EXCEEDED || result == CURLE_OUT_OF_MEMORY) {
        endEarly(HttpAnswer::Failure::tooLarge);
        return;
    }
    if (m_resendStopped) {
        m_answer.failure = HttpAnswer::Failure::transport;
        m_answer.reason = connectionLostText();
    } else if (result != CURLE_OK) {
        TransportFailure failure{result, 0, 0, 0, QString::fromUtf8(m_error[0] ? m_error : curl().easyStrerror(result))};
        curl().easyGetinfo(m_handle, CURLINFO_OS_ERRNO, &failure.osError);
        curl().easyGetinfo(m_handle, CURLINFO_SSL_VERIFYRESULT, &failure.certificateCheck);
        curl().easyGetinfo(m_handle, CURLINFO_HTTP_CONNECTCODE, &failure.proxyStatus);
        m_answer.failure = HttpAnswer::Failure::transport;
        m_answer.reason = describeTransportFailure(failure);
    } else {
        long status = 0;
        curl().easyGetinfo(m_handle, CURLINFO_RESPONSE_CODE, &status);
        m_answer.status = int(status);
    }
    m_idle.stop();
    m_total.stop();
    m_done = true;
    announce();
}

void Transfer::endEarly(HttpAnswer::Failure failure)
{
    m_answer = HttpAnswer{};
    m_answer.failure = failure;
    m_idle.stop();
    m_total.stop();
    m_done = true;
    announce();
}

void Transfer::announce()
{
    // Many answers often end in one read of the connection: each one's reader
    // runs from the main thread's queue, so input and paints come between.
    MainQueue::instance().post([self = QPointer<Transfer>(this)] {
        if (self)
            emit self->done();
    });
}

Session::Session() : QObject(QCoreApplication::instance()), m_multi(curl().multiInit())
{
    curl().multiSetopt(m_multi, CURLMOPT_SOCKETFUNCTION, &Session::onSocket);
    curl().multiSetopt(m_multi, CURLMOPT_SOCKETDATA, this);
    curl().multiSetopt(m_multi, CURLMOPT_TIMERFUNCTION, &Session::onTimer);
    curl().multiSetopt(m_multi, CURLMOPT_TIMERDATA, this);
    // With curl's default of 100 streams per connection, each request past the
    // hundredth opened a connection of its own (18 to 53 for 200 accounts), each
    // with a TLS handshake on this thread and buffers kept afterwards. The
    // server's own limit still applies.
    curl().multiSetopt(m_multi, CURLMOPT_MAX_CONCURRENT_STREAMS, 1000L);
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, [this] { act(CURL_SOCKET_TIMEOUT, 0); });
}

void Session::start(Transfer *transfer)
{
    curl().easySetopt(transfer->handle(), CURLOPT_SOCKOPTFUNCTION, &CurlSockets::onOpened);
    curl().easySetopt(transfer->handle(), CURLOPT_SOCKOPTDATA, &m_sockets);
    curl().easySetopt(transfer->handle(), CURLOPT_CLOSESOCKETFUNCTION, &CurlSockets::onClosing);
    curl().easySetopt(transfer->handle(), CURLOPT_CLOSESOCKETDATA, &m_sockets);
    connect(transfer, &Transfer::stopRequested, this,
            [this, transfer] { stop(transfer, HttpAnswer::Failure::timedOut); });
    curl().multiAddHandle(m_multi, transfer->handle());
    // Started now rather than at curl's next timer: many requests made in one
    // turn would otherwise all be set up together by one long call.
    act(CURL_SOCKET_TIMEOUT, 0);
}

void Session::stop(Transfer *transfer, HttpAnswer::Failure failure)
{
    if (transfer->isDone())
        return;
    // Removing a transfer that has not ended closes its connection, unless
    // others share it (HTTP/2): then only its stream ends, and a connection
    // that went silent would carry the next requests too.
    if (const auto ports = transfer->connectionPorts()) {
        if (const auto socket = m_sockets.find(ports->first, ports->second))
            CurlSockets::drop(*socket);
    }
    curl().multiRemoveHandle(m_multi, transfer->handle());
    transfer->endEarly(failure);
}

int Session::onSocket(CURL *, curl_socket_t socket, int what, void *self, void *)
{
    auto *session = static_cast<Session *>(self);
    if (what == CURL_POLL_REMOVE) {
        session->m_watches.erase(socket);
        return 0;
    }
    Watch &watch = session->m_watches[socket];
    if (!watch.read) {
        // Deleted later: curl may drop a socket from inside the notifier's own signal.
        const auto later = [](QSocketNotifier *notifier) {
            notifier->setEnabled(false);
            notifier->deleteLater();
        };
        for (auto [slot, type, event] : {std::tuple{&watch.read, QSocketNotifier::Read, CURL_CSELECT_IN},
                                         std::tuple{&watch.write, QSocketNotifier::Write, CURL_CSELECT_OUT}}) {
            *slot = {new QSocketNotifier(qintptr(socket), type), later};
            connect(slot->get(), &QSocketNotifier::activated, session,
                    [session, socket, event] { session->act(socket, event); });
        }
    }
    watch.read->setEnabled(what == CURL_POLL_IN || what == CURL_POLL_INOUT);
    watch.write->setEnabled(what == CURL_POLL_OUT || what == CURL_POLL_INOUT);
    return 0;
}

int Session::onTimer(CURLM *, long milliseconds, void *self)
{
    auto *session = static_cast<Session *>(self);
    if (milliseconds < 0)
        session->m_timer.stop();
    else
        session->m_timer.start(int(milliseconds));
    return 0;
}

void Session::act(curl_socket_t socket, int events)
{
    int running = 0;
    curl().multiSocketAction(m_multi, socket, events, &running);
    collect();
}

void Session::collect()
{
    int left = 0;
    while (CURLMsg *message = curl().multiInfoRead(m_multi, &left)) {
        if (message->msg != CURLMSG_DONE)
            continue;
        Transfer *transfer = nullptr;
        curl().easyGetinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
        const CURLcode result = message->data.result;
        curl().multiRemoveHandle(m_multi, message->easy_handle);
        transfer->end(result);
    }
}

Session *running = nullptr;

Session &session()
{
    if (!running)
        running = new Session;
    return *running;
}

} // namespace

QByteArray HttpAnswer::header(const QByteArray &name) const
{
    for (const auto &[field, value] : headers) {
        if (field.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

namespace HttpSession {

QCoro::Task<HttpAnswer> get(QUrl url, QList<HttpHeader> headers, HttpLimits limits)
{
    if (const auto &library = CurlLibrary::instance(); !library) {
        HttpAnswer answer;
        answer.failure = HttpAnswer::Failure::transport;
        answer.reason = library.error();
        co_return answer;
    }
    const std::unique_ptr<Transfer, void (*)(Transfer *)> transfer(new Transfer(url, headers, limits),
                                                                   [](Transfer *t) { t->deleteLater(); });
    session().start(transfer.get());
    if (!transfer->isDone())
        co_await qCoro(transfer.get(), &Transfer::done);
    co_return transfer->answer();
}

void dropConnections()
{
    if (running)
        running->dropConnections();
}

}

#include "httpsession.moc"
