// Request round trips per second through ATUdpNetwork to the fake service on loopback, against raw frames over
// a plain socket to the same service. Prints the channel's cost as a ratio, measured in the same run.
//
// A channel round trip is everything a screen pays for: the id and the pending map, JSON text of the parameters on
// the submission queue, the client's connection thread, the frame both ways, the hop to the main thread and the
// envelope read. The raw baseline writes the same request frame and reads the answer frame on the calling thread.
#include "Classes/Network/ATUdpNetwork.h"
#include "fake-service/core/FakeService.h"
#include "foundation/RunLoop.h"
#include "kits/imclient/ServiceFrame.h"
#include "kits/imclient/ServiceLink.h"

#include <asio.hpp>
#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>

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

void countRoundTrips(benchmark::State& state) {
    state.counters["round_trips_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_ChannelRoundTrip(benchmark::State& state) {
    imclient::ServiceSettings settings;
    settings.port = service().port();
    auto network = ATUdpNetwork::create(std::make_unique<ReqClient>(imclient::ServiceLink::create(settings)));
    RunLoop& loop = RunLoop::main();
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

BENCHMARK(BM_ChannelRoundTrip)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_RawFrameRoundTrip)->Unit(benchmark::kMicrosecond)->UseRealTime();

int main(int argc, char** argv) {
    RunLoop::main(); // this thread is the main thread: completions come back here
    benchmark::Initialize(&argc, argv);
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double channel = reporter.secondsPerIteration("BM_ChannelRoundTrip/real_time");
    const double raw = reporter.secondsPerIteration("BM_RawFrameRoundTrip/real_time");
    if (channel > 0 && raw > 0) {
        std::printf("request channel: %.0f round trips/s, raw frames: %.0f round trips/s, channel/raw time %.2f\n",
                    1 / channel, 1 / raw, channel / raw);
    }
    benchmark::Shutdown();
    return 0;
}
