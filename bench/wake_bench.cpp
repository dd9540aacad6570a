// Parsing and laying out a packet against a plain table-driven version, and one
// SendWakePacket against the same five system calls made directly. Run through
// bench/run-benchmarks.sh, inside the test network.
#include "bench/plain_wake_packet.h"
#include "tests/support/test_network.h"
#include "wake/wake.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

void BM_ParseAndBuild(benchmark::State& state) {
    std::string text = "00-1b-21-3a-4f-5c";
    for (auto _ : state) {
        benchmark::DoNotOptimize(text.data());
        wake::WakePacket packet = wake::BuildWakePacket(wake::ParseHardwareAddress(text));
        benchmark::DoNotOptimize(packet);
    }
}
BENCHMARK(BM_ParseAndBuild);

void BM_PlainParseAndBuild(benchmark::State& state) {
    std::string text = "00-1b-21-3a-4f-5c";
    for (auto _ : state) {
        benchmark::DoNotOptimize(text.data());
        wake::WakePacket packet = bench::PlainParseAndBuild(text);
        benchmark::DoNotOptimize(packet);
    }
}
BENCHMARK(BM_PlainParseAndBuild);

void BM_SendWakePacket(benchmark::State& state) {
    for (auto _ : state) {
        wake::SendWakePacket("00-1b-21-3a-4f-5c");
    }
}
BENCHMARK(BM_SendWakePacket);

// The floor: socket, broadcast on, sendto, broadcast off, close, with no checks.
void BM_RawSystemCalls(benchmark::State& state) {
    const wake::WakePacket packet =
        wake::BuildWakePacket(wake::ParseHardwareAddress("00-1b-21-3a-4f-5c"));
    sockaddr_in destination{};
    destination.sin_family = AF_INET;
    destination.sin_port = htons(wake::kWakePort);
    destination.sin_addr.s_addr = htonl(INADDR_BROADCAST);
    const int on = 1;
    const int off = 0;
    for (auto _ : state) {
        const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
        ::setsockopt(fd, SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
        ::sendto(fd, packet.data(), packet.size(), 0,
                 reinterpret_cast<const sockaddr*>(&destination), sizeof destination);
        ::setsockopt(fd, SOL_SOCKET, SO_BROADCAST, &off, sizeof off);
        ::close(fd);
    }
}
BENCHMARK(BM_RawSystemCalls);

} // namespace

int main(int argc, char** argv) {
    if (!testing_support::InPrivateNetwork()) {
        std::fputs("wake_bench: run it through bench/run-benchmarks.sh, inside a private network\n",
                   stderr);
        return EXIT_FAILURE;
    }
    // A yardstick that reads differently would make the comparison meaningless.
    for (const char* text :
         {"00-1b-21-3a-4f-5c", " 0A:bC:De:f0:12:34\n", "AG-11-22-33-44-55", ""}) {
        if (bench::PlainParseAndBuild(text) !=
            wake::BuildWakePacket(wake::ParseHardwareAddress(text))) {
            std::fprintf(stderr, "wake_bench: the plain version reads \"%s\" differently\n", text);
            return EXIT_FAILURE;
        }
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return EXIT_SUCCESS;
}
