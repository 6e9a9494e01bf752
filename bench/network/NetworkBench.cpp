// Request round trips per second through ATUdpNetwork to the fake service on loopback, against raw frames over
// a plain socket to the same service. Prints the channel's cost as a ratio, measured in the same run.
//
// A channel round trip is everything a screen pays for: the id and the pending map, JSON text of the parameters on
// the submission queue, the client's connection thread, the frame both ways, the hop to the main thread and the
// envelope read. The raw baseline writes the same request frame and reads the answer frame on the calling thread.
// Each pair runs twice: on the machine as it is, and under load (one busy thread per processor, at normal
// priority), where every hop between threads waits for a processor.
#include "Classes/Network/ATUdpNetwork.h"
#include "fake-service/core/FakeService.h"
#include "foundation/RunLoop.h"
#include "kits/imclient/ServiceFrame.h"
#include "kits/imclient/ServiceLink.h"

#include <asio.hpp>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "../support/BenchRatio.h"

namespace {

const nlohmann::json kParams = {{"page", "1"}, {"page_size", "20"}, {"brand_id", "1024"}, {"sort", "hot"}};
const nlohmann::json kEnvelope = {{"code", "0"}, {"msg", ""}, {"data", {{"list", {1, 2, 3}}, {"total", 3}}}};

fakeservice::FakeService& service() {
    static auto s = [] {
        auto started = fakeservice::FakeService::start();
        started->answer("qly.brand.list", kEnvelope);
        return started;
    }();
    return *s;
}

// One busy thread per processor while it lives.
class Load {
public:
    explicit Load(bool on) {
        if (!on)
            return;
        for (unsigned i = 0; i < std::max(2u, std::thread::hardware_concurrency()); ++i)
            threads_.emplace_back([this] {
                std::uint64_t x = 1;
                while (!stop_.load(std::memory_order_relaxed))
                    x = x * 6364136223846793005ull + 1442695040888963407ull;
                benchmark::DoNotOptimize(x);
            });
    }
    ~Load() {
        stop_ = true;
        for (auto& t : threads_)
            t.join();
    }

private:
    std::atomic<bool> stop_{false};
    std::vector<std::thread> threads_;
};

void countRoundTrips(benchmark::State& state) {
    state.counters["round_trips_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_ChannelRoundTrip(benchmark::State& state) {
    imclient::ServiceSettings settings;
    settings.port = service().port();
    auto network = ATUdpNetwork::create(std::make_unique<ReqClient>(imclient::ServiceLink::create(settings)));
    RunLoop& loop = RunLoop::main();
    Load load(state.range(0) != 0);
    for (auto _ : state) {
        bool done = false;
        network->reqWithInterface(
            "qly.brand.list", kParams,
            [&](unsigned status, std::int32_t, const std::optional<std::string>&,
                const std::optional<nlohmann::json>&) { done = status == ATUdpNetwork::kStatusSuccess; });
        if (!loop.runUntil([&] { return done; }, 10)) {
            state.SkipWithError("no answer");
            break;
        }
    }
    countRoundTrips(state);
}

void BM_RawFrameRoundTrip(benchmark::State& state) {
    asio::io_context io;
    asio::ip::tcp::socket socket(io);
    socket.connect({asio::ip::make_address("127.0.0.1"), service().port()});
    socket.set_option(asio::ip::tcp::no_delay(true));
    const std::string params = ATUdpNetwork::parameterText(kParams);
    imclient::FrameReader reader;
    std::array<char, 16 * 1024> buffer{};
    std::uint64_t id = 0;
    Load load(state.range(0) != 0);
    for (auto _ : state) {
        asio::write(socket, asio::buffer(imclient::encodeFrame(
                                {{"type", "req"}, {"id", ++id}, {"cmd", "qly.brand.list"}, {"data", params}})));
        for (;;) {
            auto r = reader.next();
            if (r.status == imclient::FrameReader::Status::Frame) {
                benchmark::DoNotOptimize(nlohmann::json::parse(r.payload["data"].get<std::string>()));
                break;
            }
            std::size_t n = socket.read_some(asio::buffer(buffer));
            reader.feed(buffer.data(), n);
        }
    }
    countRoundTrips(state);
}

} // namespace

// Argument: 0 on the machine as it is, 1 under load.
BENCHMARK(BM_ChannelRoundTrip)->ArgName("load")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_RawFrameRoundTrip)->ArgName("load")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->UseRealTime();

int main(int argc, char** argv) {
    RunLoop::main(); // this thread is the main thread: completions come back here
    benchmark::Initialize(&argc, argv);
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const char* load : {"load:0", "load:1"}) {
        const double channel = reporter.secondsPerIteration(std::string("BM_ChannelRoundTrip/") + load + "/real_time");
        const double raw = reporter.secondsPerIteration(std::string("BM_RawFrameRoundTrip/") + load + "/real_time");
        if (channel > 0 && raw > 0) {
            std::printf("%s: request channel %.0f round trips/s, raw frames %.0f round trips/s, channel rate %.2fx "
                        "the raw rate\n",
                        load, 1 / channel, 1 / raw, raw / channel);
        }
    }
    benchmark::Shutdown();
    return 0;
}
