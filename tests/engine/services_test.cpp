// The services' collector upload against a collector on this machine that goes away and
// comes back, its queue on disk, and the usage events' lines.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/scene.h"
#include "engine/services/collector_queue.h"
#include "engine/services/services.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// A scratch folder that is emptied on entry and removed on exit. Whatever keeps files in it must
// be destroyed first, so declare it before the queue or service that uses it.
struct tempFolder {
    fs::path path;
    // The process id keeps parallel test runs apart. Ids can be reused, so leftovers are deleted
    // before the folder is made; otherwise an old queue file could be read as this test's own.
    explicit tempFolder(const std::string& name)
        : path(fs::path(testing::TempDir()) / ("spearwood_services_" + std::to_string(getpid()) + "_" + name)) {
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~tempFolder() { fs::remove_all(path); }
};

// A collector on 127.0.0.1: takes POSTs, answers 200 (or `status`), keeps every body. It can
// go down (the port refuses) and come back on the same port.
class testCollector {
public:
    testCollector() { up(); }
    ~testCollector() { down(); }

    // The first call binds port 0, so the system picks a free port, and getsockname reads it back
    // into port_. Later calls bind that same number, which keeps address() unchanged across an
    // outage. The function returns void because ASSERT_EQ leaves by a plain return.
    void up() {
        listener_ = socket(AF_INET, SOCK_STREAM, 0);
        int yes = 1;
        // Lets the same port be bound again soon after down(), while connections from the earlier
        // listener may still linger in the TIME_WAIT state.
        setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        sockaddr_in at{};
        at.sin_family = AF_INET;
        at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        at.sin_port = htons(port_);
        ASSERT_EQ(bind(listener_, reinterpret_cast<sockaddr*>(&at), sizeof at), 0);
        socklen_t size = sizeof at;
        getsockname(listener_, reinterpret_cast<sockaddr*>(&at), &size);
        port_ = ntohs(at.sin_port);
        ASSERT_EQ(listen(listener_, 8), 0);
        // Must be set before the thread starts, since serve() tests it first and would otherwise
        // return at once.
        running_ = true;
        thread_ = std::thread([this] { serve(); });
    }
    // Clears the flag, then shuts the listener down, which on Linux wakes a blocked accept() with
    // an error so that join can finish. A second call returns early, so a test may end with the
    // collector down and the destructor still works.
    void down() {
        if (!running_) return;
        running_ = false;
        shutdown(listener_, SHUT_RDWR);
        close(listener_);
        thread_.join();
    }
    std::string address() const { return "http://127.0.0.1:" + std::to_string(port_) + "/events"; }
    // Returns a copy taken under the lock, because the serving thread may be appending at the same
    // moment.
    std::vector<json> batches() {
        std::lock_guard lock(mutex_);
        return batches_;
    }
    // Atomic because the test thread changes it while the serving thread reads it.
    std::atomic<int> status{200};

private:
    // Handles one connection at a time, so batches are kept in the order their connections were
    // accepted. A failing accept() ends the loop, which is how down() stops it.
    void serve() {
        while (running_) {
            int client = accept(listener_, nullptr, nullptr);
            if (client < 0) return;
            answer(client);
            close(client);
        }
    }
    // Reads until the blank line after the headers is found, then until the announced body length
    // has arrived. With the body at byte 120 and a Content-Length of 80, it reads on until it
    // holds 200 bytes. If the client closes early, nothing is kept and no reply is sent.
    void answer(int client) {
        std::string request;
        char buffer[4096];
        size_t bodyAt = std::string::npos, length = 0;
        while (bodyAt == std::string::npos || request.size() < bodyAt + length) {
            ssize_t got = recv(client, buffer, sizeof buffer, 0);
            if (got <= 0) return;
            request.append(buffer, size_t(got));
            // The assignment inside the condition remembers where the headers end, so the search
            // stops once they are found. The 4 added below skips the blank line's own bytes.
            if (bodyAt == std::string::npos && (bodyAt = request.find("\r\n\r\n")) != std::string::npos) {
                bodyAt += 4;
                size_t field = request.find("Content-Length: ");
                // 16 is the length of the searched text "Content-Length: ", and stoul stops at the
                // carriage return after the digits. Without that header the body counts as empty.
                length = field == std::string::npos ? 0 : std::stoul(request.substr(field + 16));
            }
        }
        // Read once, so that the decision to keep the body and the status in the reply agree even
        // if the test changes the value meanwhile.
        int code = status;
        // The body is stored before the reply goes out, so a client that has seen 200 can rely on
        // the batch being in batches_. A refused batch leaves no trace here, and its later resend
        // therefore counts once.
        if (code == 200) {
            std::lock_guard lock(mutex_);
            batches_.push_back(json::parse(request.substr(bodyAt, length)));
        }
        // Announces the close because serve() closes the connection after a single request.
        std::string reply = "HTTP/1.1 " + std::to_string(code) + " X\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
        send(client, reply.data(), reply.size(), 0);
    }

    int listener_ = -1;
    uint16_t port_ = 0;
    std::atomic<bool> running_{false};
    std::thread thread_;
    std::mutex mutex_;
    std::vector<json> batches_;
};

// Builds an event line whose seq identifies it in received(). The session "s" and seq 1 come back
// in the batch id "s-1" that a test expects.
std::string event(int seq) {
    return json{{"service", "nameOnly"}, {"name", "E" + std::to_string(seq)}, {"session", "s"}, {"seq", seq}}.dump();
}

// Every event's seq the collector took, in the order it took them.
std::vector<int> received(testCollector& collector) {
    // Repeats are kept and nothing is sorted, so comparing with upTo() reveals a lost, doubled or
    // reordered event.
    std::vector<int> seqs;
    for (const json& batch : collector.batches())
        for (const json& e : batch["events"]) seqs.push_back(e["seq"].get<int>());
    return seqs;
}

// The expected seqs, counted from 1: upTo(3) is 1, 2, 3.
std::vector<int> upTo(int last) {
    std::vector<int> all;
    for (int i = 1; i <= last; ++i) all.push_back(i);
    return all;
}

// The fixture's folder and collector outlive an upload made inside a test body, so the upload can
// finish its work in its destructor. The folder takes the running test's name, so tests in one
// process do not find each other's queues.
class collectorUpload : public testing::Test {
public:
    tempFolder folder{testing::UnitTest::GetInstance()->current_test_info()->name()};
    testCollector collector;
    // Works while the collector is down too, since the port number is kept.
    engine::CollectorSettings settings() {
        engine::CollectorSettings s;
        s.address = collector.address();
        s.batchSize = 3;
        s.retrySeconds = 3600.0f;  // tries again only when told to
        s.timeoutSeconds = 5.0f;
        return s;
    }
};

TEST_F(collectorUpload, BatchesReachTheCollectorInOrder) {
    engine::CollectorUpload upload(settings(), folder.path);
    for (int i = 1; i <= 7; ++i) upload.send(event(i));
    upload.settle();
    // The number of rounds is bounded, so an upload that fails to empty its queue fails the checks
    // below instead of looping forever.
    for (int i = 0; i < 3 && upload.queued() > 0; ++i) {
        upload.retryNow();
        upload.settle();
    }
    EXPECT_EQ(received(collector), upTo(7));
    EXPECT_EQ(upload.queued(), 0u);
    for (const json& batch : collector.batches()) EXPECT_LE(batch["events"].size(), 3u);
    EXPECT_EQ(collector.batches()[0]["batch"], "s-1");
}

TEST_F(collectorUpload, KeptWhileTheCollectorIsAwaySentOnceWhenItComesBack) {
    engine::CollectorUpload upload(settings(), folder.path);
    upload.send(event(1));
    upload.settle();
    // Event 1 must be delivered before the outage; this is why five events, 2 to 6, are expected
    // in the queue afterwards.
    ASSERT_EQ(received(collector), upTo(1));

    collector.down();
    for (int i = 2; i <= 6; ++i) upload.send(event(i));
    upload.settle();
    EXPECT_EQ(upload.queued(), 5u) << "kept on disk while away";

    collector.up();
    for (int i = 0; i < 5 && upload.queued() > 0; ++i) {
        upload.retryNow();
        upload.settle();
    }
    EXPECT_EQ(received(collector), upTo(6)) << "nothing lost, nothing twice";
}

TEST_F(collectorUpload, ARefusedBatchIsKeptAndSentLater) {
    engine::CollectorUpload upload(settings(), folder.path);
    // Here the collector is reachable but answers with an error, unlike a refused connection. The
    // event must stay queued in both situations.
    collector.status = 503;
    upload.send(event(1));
    upload.settle();
    EXPECT_EQ(upload.queued(), 1u);
    collector.status = 200;
    upload.retryNow();
    upload.settle();
    EXPECT_EQ(received(collector), upTo(1));
}

TEST_F(collectorUpload, WhatARunLeftOnDiskTheNextRunSends) {
    collector.down();
    {
        // The inner scope destroys this upload before the next one opens the same folder. There is
        // no settle() call, so the events must be on disk by the time the destructor returns.
        engine::CollectorUpload upload(settings(), folder.path);
        for (int i = 1; i <= 4; ++i) upload.send(event(i));
    }  // the run ends while the collector is away
    collector.up();
    // Nothing is sent through this object, so what the collector receives can only come from the
    // folder.
    engine::CollectorUpload next(settings(), folder.path);
    next.settle();
    for (int i = 0; i < 3 && next.queued() > 0; ++i) {
        next.retryNow();
        next.settle();
    }
    EXPECT_EQ(received(collector), upTo(4));
}

TEST(collectorQueue, HoldsTheNewestUpToItsLimitAcrossRuns) {
    tempFolder folder("queue");
    {
        // With a limit of 3, the second append brings the total to five and pushes out events 1
        // and 2. Dropping one then removes event 3, and the queue reopened below must find 4 and
        // 5. Asking front for 10 returns just what is held.
        engine::CollectorQueue queue(folder.path, 3);
        queue.append({event(1), event(2)});
        queue.append({event(3), event(4), event(5)});
        EXPECT_EQ(queue.front(10), (std::vector<std::string>{event(3), event(4), event(5)}));
        queue.drop(1);
    }
    engine::CollectorQueue again(folder.path, 3);
    EXPECT_EQ(again.front(10), (std::vector<std::string>{event(4), event(5)}));
}

TEST(collectorAddress, OnlyHttpAddressesWithAHost) {
    struct addressCase {
        const char* address;
        bool accepted;
    };
    const addressCase table[] = {
        {"http://127.0.0.1:8080/e", true}, {"https://collect.example/v1", true},
        {"ftp://example.com", false},      {"file:///etc/passwd", false},
        {"http://", false},                {"http:///path", false},
        {"https://a b", false},            {"", false},
        {"http://a\nb", false},
    };
    for (const addressCase& c : table) EXPECT_EQ(engine::isCollectorAddress(c.address), c.accepted) << c.address;
}

// The line as the JSON writer makes it: what the file and the collector have always received.
std::string referenceLine(const engine::EventLineFields& e) {
    // The JSON object sorts its keys and lets a later value replace an earlier one, so b=1, a=2,
    // b=-3, a=2147483647 becomes a=2147483647, b=-3. Starting from an explicit object makes an
    // empty parameter list come out as {} and not null.
    json named = json::object();
    for (const auto& [key, value] : e.parameters) named[std::string(key)] = value;
    // Service and name are escaped by the JSON writer, but time and session are inserted as they
    // are, so test values for those two must need no escaping.
    return "{\"service\":" + json(e.service).dump() + ",\"name\":" + json(e.name).dump() +
           ",\"parameters\":" + named.dump() + ",\"time\":\"" + std::string(e.time) +
           "\",\"session\":\"" + std::string(e.session) + "\",\"seq\":" + std::to_string(e.seq) + "}";
}

TEST(eventLine, MatchesTheJsonWritersLineByteForByte) {
    struct lineCase {
        std::string name;
        std::vector<engine::EventParameter> parameters;
    };
    // The smallest int is written as a subtraction because 2147483648 does not fit an int before
    // the minus is applied. The nul is added as a character, since a string built from a literal
    // would end there.
    const lineCase table[] = {
        {"IOS_Start_Level_1", {}},
        {"IOS_Level_Failed", {{"Sub Level", 1}, {"Level", 4}}},       // sorted by name
        {"twice", {{"b", 1}, {"a", 2}, {"b", -3}, {"a", 2147483647}}},  // the last one wins
        {"", {{"", -2147483647 - 1}}},
        {"quote \" back \\ slash / and \b\f\n\r\t", {{"tab\there", 0}}},
        {std::string("controls \x01\x1f\x7f and a nul ") + '\0' + " inside", {}},
        {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x90\x97", {{"\xc3\xa9t\xc3\xa9", 7}}},
    };
    // The buffer starts with text and is reused across cases, so writeEventLine must replace its
    // contents and not append to them.
    std::string line = "left over from the last event";
    for (const lineCase& c : table) {
        // The seq of nine billion does not fit 32 bits, so a narrower counter anywhere on the way
        // would change the line.
        engine::EventLineFields fields{"parameters", c.name, c.parameters, "2026-01-31T12:34:56.789Z",
                                       "00c0ffee12345678", 9000000000};
        engine::writeEventLine(line, fields);
        EXPECT_EQ(line, referenceLine(fields)) << c.name;
    }
}

// The JSON writer would throw on these; the line keeps the event, each bad byte replaced.
TEST(eventLine, BytesThatAreNotUtf8BecomeReplacementCharacters) {
    struct badCase {
        std::string name, written;
    };
    // The UTF-8 bytes of U+FFFD, the replacement character.
    const std::string r = "\xef\xbf\xbd";
    // Replacement goes byte by byte, not once per broken sequence: the three bytes of an encoded
    // surrogate give three marks, and a euro sign cut after two bytes gives two, while the whole
    // one after it is untouched. The literal split after \xff stops the b from being read as
    // another hex digit.
    const badCase table[] = {
        {"a\xff" "b", "a" + r + "b"},
        {"cut \xc3", "cut " + r},
        {"\xc0\xaf overlong", r + r + " overlong"},
        {"\xed\xa0\x80 surrogate", r + r + r + " surrogate"},
        {"\xf4\x90\x80\x80 too high", r + r + r + r + " too high"},
        {"\xe2\x82 then \xe2\x82\xac", r + r + " then \xe2\x82\xac"},
    };
    std::string line;
    for (const badCase& c : table) {
        engine::writeEventLine(line, {"nameOnly", c.name, {}, "t", "s", 1});
        // The parser throws on invalid UTF-8, so reaching the next line already shows that the
        // written line is well formed.
        json parsed = json::parse(line);
        EXPECT_EQ(parsed["name"], c.written) << c.name;
    }
}

// The events' lines: one JSON object a line, beside the save; and to the collector when one
// is set.
TEST(analyticsService, EachEventIsOneLineInTheFileAndGoesToTheCollector) {
    tempFolder folder("analytics");
    testCollector collector;
    engine::Scene scene;
    scene.build();
    engine::AnalyticsSettings settings;
    settings.folder = folder.path;
    settings.collector.address = collector.address();
    auto& service = scene.system<engine::Analytics>();
    service.configure(settings);
    service.reportEvent("A_Start");
    service.logEvent("A_Failed", {{"Level", 4}, {"Sub Level", 1}});
    // Wait for the upload before batches() is read below, or the events might not have arrived
    // yet.
    service.collector()->settle();
    std::ifstream file(folder.path / engine::Analytics::kFileName);
    std::vector<json> lines;
    for (std::string line; std::getline(file, line);) lines.push_back(json::parse(line));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["service"], "nameOnly");
    EXPECT_EQ(lines[0]["name"], "A_Start");
    // An event reported by name alone still carries a parameters field, as an empty object, so a
    // reader need not handle a missing one.
    EXPECT_EQ(lines[0]["parameters"], json::object());
    EXPECT_EQ(lines[1]["service"], "parameters");
    EXPECT_EQ(lines[1]["parameters"], (json{{"Level", 4}, {"Sub Level", 1}}));
    EXPECT_EQ(lines[0]["session"], service.session());
    EXPECT_TRUE(lines[1]["time"].get<std::string>().ends_with("Z"));
    std::vector<json> sent;
    for (const json& batch : collector.batches())
        for (const json& e : batch["events"]) sent.push_back(e);
    // Compares parsed objects, so the collector must hold the same events as the file, with the
    // same fields and in the same order.
    EXPECT_EQ(sent, lines);
}

// Past its limit the file starts again, the full one kept beside it; a folder not made yet is
// made for the first event.
TEST(analyticsService, AFullFileStartsAgainAndKeepsTheOldOne) {
    tempFolder folder("analytics_full");
    engine::Scene scene;
    scene.build();
    engine::AnalyticsSettings settings;
    settings.folder = folder.path / "not made yet";
    settings.fileLimitBytes = 300;
    auto& service = scene.system<engine::Analytics>();
    service.configure(settings);
    auto lines = [](const fs::path& path) {
        std::vector<int64_t> seqs;
        std::ifstream file(path);
        for (std::string line; std::getline(file, line);) seqs.push_back(json::parse(line)["seq"]);
        return seqs;
    };
    // Each line is some 165 bytes: the third finds the file past 300 and starts a new one.
    for (int i = 0; i < 4; ++i) service.reportEvent("An_Event_Name_That_Is_Long_Enough");
    fs::path old = service.file();
    // Appends to the file name itself; the path operator / would have made a child entry instead.
    old += ".old";
    // Two lines make about 330 bytes, so event 3 causes the switch and event 4 joins it in the new
    // file. The seq keeps counting across the switch.
    EXPECT_EQ(lines(old), (std::vector<int64_t>{1, 2}));
    EXPECT_EQ(lines(service.file()), (std::vector<int64_t>{3, 4}));
}

TEST(analyticsService, AnAddressThatIsNotHttpSendsNothing) {
    engine::Scene scene;
    scene.build();
    engine::AnalyticsSettings settings;
    settings.collector.address = "file:///tmp/x";
    auto& service = scene.system<engine::Analytics>();
    service.configure(settings);
    // A refused address leaves no collector object at all, so callers must check this pointer
    // before using it.
    EXPECT_EQ(service.collector(), nullptr);
}

}  // namespace
