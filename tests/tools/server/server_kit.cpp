/*
 * Runs the local game server in process, or points at one in a child process, and talks to it the
 * way the client does. ServerKit starts the server on its own data directory with a clock the
 * tests set and a log it keeps, logs a player in through the serverlist and login GETs to fill its
 * session, and signs and decodes game requests with the client's own message codec; start or
 * attach must come before any request, and login before game requests. RawClient and QuietPipe
 * give bare TLS connections with SIGPIPE held back. ClientRoad drives the real client scene frame
 * by frame against that server.
 */
#include "server_kit.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <json/value.h>
#include <netinet/in.h>
#include <pthread.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "AppExit.h"
#include "CCAutoreleasePool.h"
#include "CCDirector.h"
#include "CCFileUtils.h"
#include "CCHttpClient.h"
#include "CCScene.h"
#include "CCScheduler.h"
#include "CCTouchDispatcher.h"
#include "ContentStore.h"
#include "DeviceClock.h"
#include "GameWorld.h"
#include "PlayerStore.h"
#include "app/AppDelegate.h"
#include "app/MainLayer.h"
#include "core/config/DeployConfig.h"
#include "core/config/TransferTrust.h"
#include "data/global/GlobalData.h"
#include "login/LoginPanels.h"
#include "login/LoginServices.h"
#include "login/SdkApi.h"
#include "login/UpdateManager.h"
#include "panels/CMessageBox.h"
#include "update/AssetsManager.h"
#include "widgets/UIButton.h"
#include "widgets/UILabel.h"

using namespace cocos2d;
using namespace cocos2d::extension;

namespace servertest {

// A parse failure is recorded as a test failure, but the dictionary is returned anyway, so callers
// still get an object.
cs::DictPtr parse(const std::string& json) {
    cs::DictPtr d(new cs::CSJsonDictionary());
    EXPECT_TRUE(d->initWithDescription(json.c_str())) << json;
    return d;
}

// The codec is the client's own message manager, a new instance owned by the kit and released in
// the destructor.
ServerKit::ServerKit() : m_codec(CMessageMgr::GetNewInst(false)) {}

ServerKit::~ServerKit() {
    // The server is stopped before the codec is released.
    stop();
    m_codec->release();
}

void ServerKit::start(localserver::ServerOptions::Pack pack, int onPort) {
    // Stopping first lets start also restart the server; data.path() stays the same, so stored
    // state carries over.
    stop();
    localserver::ServerOptions options;
    options.port = onPort;
    options.dataDir = data.path();
    options.resourceDir = resourceDir;
    options.pack = pack;
    options.limits = limits;
    // The server reads the atomic clock on every use, so tests move server time by changing
    // kit.clock without a restart.
    options.clock = [this] { return clock.load(); };
    options.log = [this](const std::string& line) {
        {
            // Server threads call the log, so the push is locked; the hook runs after the lock is
            // let go, so it may take logMutex itself.
            std::lock_guard<std::mutex> lock(logMutex);
            logLines.push_back(line);
        }
        if (logHook) logHook(line);
    };
    server.reset(new localserver::LocalServer(options));
    std::string error;
    // On failure, ASSERT returns from start early, so port and caFile keep their old values.
    ASSERT_TRUE(server->start(error)) << error;
    attach(server->port(), server->certs().caCert);
}

// Records only where to connect and which authority to trust; it is used both for the in-process
// server and for a child process.
void ServerKit::attach(int p, const std::string& ca) {
    port = p;
    caFile = ca;
}

void ServerKit::stop() {
    if (server) server->stop();
    server.reset();
}

namespace {

// Each request gets a new client that checks the server's certificate against the kit's CA and
// waits up to 60 s for a reply.
std::unique_ptr<httplib::SSLClient> client(const ServerKit& kit) {
    std::unique_ptr<httplib::SSLClient> c(new httplib::SSLClient("127.0.0.1", kit.port));
    c->set_ca_cert_path(kit.caFile.c_str());
    c->enable_server_certificate_verification(true);
    c->set_read_timeout(60, 0);
    return c;
}

}  // namespace

// The client's TLS writes (its close_notify at the end included) reach a
// server that may have closed the connection or died: each request runs
// with SIGPIPE held back.
ServerKit::Answer ServerKit::get(const std::string& pathAndQuery) {
    QuietPipe quiet;
    auto res = client(*this)->Get(pathAndQuery.c_str());
    Answer a;
    // If the transfer fails, the Answer keeps its default status and an empty body, so callers see
    // the failure in the status.
    if (res) a.status = res->status, a.body = res->body;
    return a;
}

ServerKit::Answer ServerKit::post(const std::string& path, const std::string& body) {
    QuietPipe quiet;
    auto res = client(*this)->Post(path.c_str(), body, "application/x-www-form-urlencoded");
    Answer a;
    if (res) a.status = res->status, a.body = res->body;
    return a;
}

// Copies the session into the client's global login data and points its game server at this
// server's /game.
void ServerKit::actAsSession() {
    CGlobalData* global = CGlobalData::GetInst();
    global->m_nUid = session.uidValue;
    global->m_strOpenId = session.openIdValue;
    global->m_strAuthKey = session.authKeyValue;
    global->m_uAuthTime = session.authTimeValue;
    global->m_strGameServer = url() + "/game";
}

void ServerKit::login(const std::string& name) {
    // The server list reply gives the openid that the login GET needs.
    cs::DictPtr list = parse(get("/serverlist?name=" + name).body);
    session.openIdValue = list->getItemStringValue("openid");
    // %7B%7D is "{}" percent-encoded, sent as the user field.
    cs::DictPtr reply = parse(get("/login?openkey=k&act=login&openid=" + session.openIdValue + "&user=%7B%7D&openkey_qq=&name=" +
                           name + "&friends=&headpic=")
                           .body);
    ASSERT_EQ(reply->getItemIntValue("code", -1), 0);
    EXPECT_FALSE(reply->isKeyValidate("serverTime"));  // the game login brings the clock
    cs::DictPtr data(reply->getSubDictionary("data"));
    // uid, auth key and auth time from this reply make up the session that body() signs with.
    session.uidValue = data->getItemIntValue("uid", 0);
    session.authKeyValue = data->getItemStringValue("auth_key");
    session.authTimeValue = static_cast<unsigned long long>(data->getItemInt64Value("auth_time", 0));
    EXPECT_EQ(std::string(data->getItemStringValue("game_server")), url() + "/game");
}

// The session is written into the client's global login data first, and the codec builds and signs
// the body from there and session.now.
std::string ServerKit::body(const std::string& act, const std::string& mod, const std::string& args) {
    CGlobalData* login = CGlobalData::GetInst();
    login->m_nUid = session.uidValue;
    login->m_strOpenId = session.openIdValue;
    login->m_strAuthKey = session.authKeyValue;
    login->m_uAuthTime = session.authTimeValue;
    return m_codec->buildPostBody(1, act, mod, args, static_cast<int>(session.now));
}

cs::DictPtr ServerKit::decode(const std::string& text) { return cs::DictPtr(m_codec->decodeResponse(text)); }

cs::DictPtr ServerKit::request(const std::string& act, const std::string& mod, const std::string& args) {
    // A status other than 200 is recorded as a failure, but the body is still decoded so the test
    // can look at the code.
    Answer a = post("/game", body(act, mod, args));
    EXPECT_EQ(a.status, 200) << act;
    return decode(a.body);
}

std::string ServerKit::storedState() {
    if (!server) return std::string();
    Json::Value state;
    // The player is loaded inside a store transaction and returned as styled JSON text, so two
    // snapshots compare as plain strings; with no server it gives an empty string.
    server->store().transact([&] { return server->store().loadPlayer(session.uidValue, state); });
    return state.toStyledString();
}

// -1 when no server is running, as after attach to a child, so a count never matches by accident.
int ServerKit::rows(const std::string& table) { return server ? server->store().countRows(table) : -1; }

// Finds the first page with a held pit, waits an hour of server time and robs it; id and won come
// from the stored battle, and an ASSERT failure returns early and leaves them as the caller set
// them.
void ServerKit::robAPit(int& id, bool& won) {
    int robPage = 0, robPos = 0;
    for (int p = 1; p <= 10 && !robPage; ++p) {
        cs::DictPtr reply = request("get", "mine", "{\"id\": " + std::to_string(p) + "}");
        cs::DictPtr data(reply->getSubDictionary("data"));
        ASSERT_TRUE(data);
        cs::DictPtr pits(data->getSubDictionary("mines"));
        for (const std::string& pos : pits->getAllMemberNames()) {
            cs::DictPtr pit(pits->getSubDictionary(pos.c_str()));
            if (pit->getItemIntValue("owner", -1) > 0) robPage = p, robPos = std::atoi(pos.c_str());
        }
    }
    ASSERT_GT(robPage, 0);
    clock += 3600;
    cs::DictPtr reply = request("occupy", "mine",
                         "{\"id\": " + std::to_string(robPage) + ", \"pos\": " + std::to_string(robPos) +
                             ", \"cash\": 0, \"occupy\": 0}");
    ASSERT_EQ(0, reply->getItemIntValue("code", -1));
    cs::DictPtr data(reply->getSubDictionary("data"));
    cs::DictPtr battle(data->getSubDictionary("battle"));
    ASSERT_TRUE(battle);
    id = battle->getItemIntValue("id", 0);
    won = battle->getItemIntValue("success", 0) == 1;
    ASSERT_GT(id, 0);
}

// --- raw connections and the server process ------------------------------

RawClient::RawClient(int port, const char* from) : m_ctx(SSL_CTX_new(TLS_client_method())) {
    QuietPipe quiet;
    SSL_CTX_set_verify(m_ctx, SSL_VERIFY_NONE, nullptr);
    m_fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    timeval cap{30, 0};
    // A 30 s receive cap, so a read on a silent connection ends instead of blocking the test.
    setsockopt(m_fd, SOL_SOCKET, SO_RCVTIMEO, &cap, sizeof cap);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    inet_pton(AF_INET, from, &a.sin_addr);
    if (bind(m_fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) return;
    a.sin_port = htons(static_cast<uint16_t>(port));
    inet_pton(AF_INET, "127.0.0.1", &a.sin_addr);
    if (connect(m_fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) return;
    SSL* ssl = SSL_new(m_ctx);
    SSL_set_fd(ssl, m_fd);
    if (SSL_connect(ssl) == 1) {
        m_ssl = ssl;
    } else {
        SSL_free(ssl);
    }
}

RawClient::~RawClient() {
    // SSL_free does nothing on null, so a connection that never finished its handshake is torn
    // down the same way.
    SSL_free(m_ssl);
    if (m_fd >= 0) close(m_fd);
    SSL_CTX_free(m_ctx);
}

QuietPipe::QuietPipe() {
    sigset_t pipe;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    // Blocks SIGPIPE on the calling thread only and saves the old mask for the destructor.
    pthread_sigmask(SIG_BLOCK, &pipe, &m_old);
}

QuietPipe::~QuietPipe() {
    sigset_t pipe;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    const timespec none{0, 0};
    // Consumes, without waiting, any SIGPIPE raised while it was blocked, so restoring the mask
    // does not deliver it.
    while (sigtimedwait(&pipe, nullptr, &none) > 0) {
    }
    pthread_sigmask(SIG_SETMASK, &m_old, nullptr);
}

bool RawClient::send(const std::string& bytes) {
    QuietPipe quiet;
    // True only when the connection is up and the whole buffer went out in one write.
    return m_ssl && SSL_write(m_ssl, bytes.data(), static_cast<int>(bytes.size())) == static_cast<int>(bytes.size());
}

std::string RawClient::Reply::header(const std::string& name) const {
    // The key starts with CRLF, so the status line never matches; the lookup is case-sensitive,
    // and a missing header gives an empty string.
    const std::string key = "\r\n" + name + ": ";
    const size_t at = head.find(key);
    if (at == std::string::npos) return std::string();
    const size_t start = at + key.size();
    return head.substr(start, head.find("\r\n", start) - start);
}

// m_in keeps bytes that arrive past one reply, so a second reply on the same connection is read
// from there. toHead leaves the body unread; without Content-Length the body is empty. A short
// read returns the reply as far as it got, with status unset.
RawClient::Reply RawClient::read(bool toHead) {
    QuietPipe quiet;   // a failed read may write an alert
    Reply r;
    char buf[16384];
    size_t end;
    while ((end = m_in.find("\r\n\r\n")) == std::string::npos) {
        const int n = m_ssl ? SSL_read(m_ssl, buf, sizeof buf) : 0;
        if (n <= 0) return r;
        m_in.append(buf, static_cast<size_t>(n));
    }
    // The head keeps the last header's CRLF, so header() finds that header by its trailing "\r\n"
    // too.
    r.head = m_in.substr(0, end + 2);
    m_in.erase(0, end + 4);
    const std::string length = r.header("Content-Length");
    const size_t want = length.empty() || toHead ? 0 : std::stoul(length);
    while (m_in.size() < want) {
        const int n = SSL_read(m_ssl, buf, sizeof buf);
        if (n <= 0) return r;
        m_in.append(buf, static_cast<size_t>(n));
    }
    r.body = m_in.substr(0, want);
    m_in.erase(0, want);
    r.status = std::atoi(r.head.c_str() + r.head.find(' ') + 1);
    return r;
}

// Reads and throws data away until the read fails; true on a close or any error other than the 30
// s receive timeout, which means the server is still holding the connection open.
bool RawClient::closedByServer() {
    QuietPipe quiet;
    char buf[16384];
    if (!m_ssl) return true;
    for (;;) {
        const int n = SSL_read(m_ssl, buf, sizeof buf);
        if (n > 0) continue;
        // The end, not the read limit.
        return SSL_get_error(m_ssl, n) != SSL_ERROR_SYSCALL || (errno != EAGAIN && errno != EWOULDBLOCK);
    }
}

// Buffered bytes count as a reply; otherwise it peeks one byte without blocking and then restores
// the socket flags.
bool RawClient::replyWaiting() {
    QuietPipe quiet;
    if (!m_ssl) return false;
    if (!m_in.empty()) return true;
    const int flags = fcntl(m_fd, F_GETFL);
    fcntl(m_fd, F_SETFL, flags | O_NONBLOCK);
    char byte;
    const int n = SSL_peek(m_ssl, &byte, 1);   // also reads past session tickets
    fcntl(m_fd, F_SETFL, flags);
    return n > 0;
}

// --- the road fixture ------------------------------------------------------

namespace {

const std::string kResources = CLIENT_SOURCE_DIR "/resources/";

}  // namespace

void ClientRoad::SetUp() {
    client.emplace(services);
    scripts.reset(new testsupport::ScriptStubScope());
    // The device clock starts at a fixed time; kit.clock copies its wall time below, so client and
    // server agree on the time.
    DeviceClock::set(100.0, 1800000000.0);
    CCFileUtils::setCachesDirectory(caches.path());
    CCFileUtils* files = CCFileUtils::sharedFileUtils();
    files->setDefaultResourceRootPath(kResources);
    files->setSearchPaths({testsupport::scriptstubs::root() + "/", kResources});
    AppDelegate::setupSearchPath();
    files->purgeCachedEntries();
    SetSoundOutput(&sound);
    // An app exit is recorded in exits and does not end the test process.
    AppExit::setFinalExit([this](int status) { exits.push_back(status); });
    kit.clock = static_cast<long long>(DeviceClock::wallNow());
    kit.start();
}

void ClientRoad::TearDown() {
    // Fingers are released and the scene leaves before the client and the script stubs go; the
    // server stops last.
    fingers.releaseFingers();
    if (scene) {
        scene->onExit();
        scene->cleanup();
        scene->release();
        scene = nullptr;
    }
    client.reset();
    scripts.reset();
    kit.stop();
}

void ClientRoad::pointAt(const std::string& url, const std::string& account) {
    // The variables must be set before InstallTransferTrust and DeployConfig::reload, which read
    // them; the CA is the kit's even when url points at a refusing port.
    setenv("CLIENT_SERVER_URL", url.c_str(), 1);
    setenv("CLIENT_CA_FILE", kit.caFile.c_str(), 1);
    setenv("CLIENT_ACCOUNT", account.c_str(), 1);
    InstallTransferTrust();
    DeployConfig::reload();
}

void ClientRoad::startRoot() {
    // Login services are installed before the SDK's Init; the scene is retained here and released
    // in TearDown.
    InstallLoginServices();
    SdkApi::Inst()->Init();
    scene = CCScene::create();
    scene->retain();
    scene->addChild(CMainLayer::GetInstance());
    scene->onEnter();
}

void ClientRoad::enterCity() {
    startRoot();
    ASSERT_NE(login(), nullptr) << "the login screen opens with the root layer";
    ASSERT_TRUE(until([] { return SdkApi::Inst()->isLogin(); })) << tail();
    const std::string current = kit.server->content().current();
    ASSERT_TRUE(until([&] {
        return login()->versionLabel() && login()->versionLabel()->getStringValue() == current && touchOn();
    })) << tail();
    tap(login()->enterButton());
    ASSERT_TRUE(until([] { return login() == nullptr; })) << tail();
}

void ClientRoad::frame() {
    // Each frame is 1/46 s: the device clock moves by that much, the scheduler updates, and the
    // autorelease pool is popped as at the end of a real frame.
    const float dt = 1.f / 46;
    DeviceClock::advance(dt);
    CCDirector::sharedDirector()->getScheduler()->update(dt);
    CCPoolManager::sharedPoolManager()->pop();
}

bool ClientRoad::until(const std::function<bool()>& done) {
    // 46 × 60 = 2760 frames, one minute of client time; worker threads settle before every frame,
    // so replies arrive in order.
    for (int i = 0; i < 46 * 60; ++i) {
        if (done()) return true;
        if (!settle()) return false;
        frame();
    }
    return done();
}

bool ClientRoad::settle() {
    const double cap = 30;
    // Waits for every HTTP transfer to finish; one still running after 30 s fails the test instead
    // of hanging it.
    if (!CCHttpClient::getInstance()->waitUntilAnswered(cap)) {
        ADD_FAILURE() << "an HTTP transfer did not end within " << cap << " s";
        return false;
    }
    // The updater exists only once an update has started; its thread is waited for in the same
    // way.
    AssetsManager* updater = UpdateManager::GetInst()->proxy().madeAssetsManager();
    if (updater && !updater->waitUntilIdle(std::chrono::seconds((int)cap))) {
        ADD_FAILURE() << "the updater's thread did not end within " << cap << " s";
        return false;
    }
    return true;
}

void ClientRoad::tap(UIWidget* widget) {
    ASSERT_NE(widget, nullptr);
    const CCSize size = widget->getContentSize();
    // The widget's centre in world coordinates, where a real finger would land.
    const CCPoint centre = widget->getValidNode()->convertToWorldSpace(CCPoint(size.width / 2, size.height / 2));
    fingers.tap(centre.x, centre.y);
}

std::string ClientRoad::tail() const {
    const std::vector<std::string> lines = log.lines();
    std::string out;
    // Only the last 40 log lines, to keep failure messages short.
    for (size_t i = lines.size() > 40 ? lines.size() - 40 : 0; i < lines.size(); ++i) out += lines[i] + "\n";
    return out;
}

CLoginPanel* ClientRoad::login() { return LoginPanels::shared()->loginScreen(); }

bool ClientRoad::touchOn() { return CCDirector::sharedDirector()->getTouchDispatcher()->isDispatchEvents(); }

std::string ClientRoad::shownMessage() {
    CMsgBox* box = CMessageBox::GetInst()->getPanel();
    // An empty string when no message box is open.
    return box ? box->getText() : "";
}

}  // namespace servertest
