// The optimiser's poll protocol, with worker starts held at a gate so each
// step can be observed, and with start and join failures injected.
#include "disk_projection.hpp"
#include "sliced_optimal_transport.hpp"
#include "sot_iteration.hpp"
#include "sot_fixtures.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <bit>
#include <chrono>
#include <random>
#include <semaphore>
#include <system_error>
#include <thread>
#include <vector>

using dof::float2;
using dof::keyed_pair;

namespace {

using namespace std::chrono_literals;

using sot_fixtures::bitwise_equal;
using sot_fixtures::random_disk_points;

// What a run must deliver: iterations from a start with the direction
// counters that follow, on one sort block.
struct reference_run : sot_fixtures::optimisation {
    explicit reference_run(std::vector<float2> start) : optimisation(std::move(start), 1) {}
};

// Polls until a result is delivered; every poll before must leave the
// caller's points as they were.
::testing::AssertionResult poll_until_delivered(dof::sot_optimizer &optimizer, std::vector<float2> &points,
                                                size_t iterations) {
    const std::vector<float2> before = points;
    const auto give_up = std::chrono::steady_clock::now() + 120s;
    while (!optimizer.poll(points, iterations)) {
        if (!bitwise_equal(points, before)) return ::testing::AssertionFailure() << "points changed without delivery";
        if (std::chrono::steady_clock::now() > give_up) return ::testing::AssertionFailure() << "no delivery";
        std::this_thread::sleep_for(1ms);
    }
    return ::testing::AssertionSuccess();
}

std::system_error thread_error(std::errc code) { return std::system_error(std::make_error_code(code)); }

// Hooks whose workers wait for a permit before they run.
struct gated_hooks {
    std::counting_semaphore<64> permits{0};
    std::atomic<int> starts{0};

    dof::sot_thread_hooks hooks() {
        return {[this](std::function<void()> body) {
                    ++starts;
                    return std::thread([this, body = std::move(body)] {
                        permits.acquire();
                        body();
                    });
                },
                nullptr};
    }
};

} // namespace

TEST(sliced_optimal_transport, poll_protocol_step_by_step) {
    gated_hooks gate;
    dof::sot_optimizer optimizer(gate.hooks());
    const std::vector<float2> original = random_disk_points(300, 1);
    std::vector<float2> points = original;
    reference_run reference(original);

    // A new request starts a run and delivers nothing.
    EXPECT_FALSE(optimizer.poll(points, 8));
    EXPECT_EQ(gate.starts, 1);
    EXPECT_EQ(optimizer.request_size(), 300u);
    // While it runs, polls report nothing and start nothing.
    EXPECT_FALSE(optimizer.poll(points, 8));
    EXPECT_FALSE(optimizer.poll(points, 8));
    EXPECT_EQ(gate.starts, 1);
    EXPECT_TRUE(bitwise_equal(points, original));

    // Delivery: exactly 8 iterations from the caller's points, and a
    // follow-up run starts at once.
    gate.permits.release();
    ASSERT_TRUE(poll_until_delivered(optimizer, points, 8));
    EXPECT_TRUE(bitwise_equal(points, reference.run(8)));
    EXPECT_EQ(gate.starts, 2);

    // The follow-up goes on from the delivered points, whatever the caller
    // now holds.
    std::vector<float2> scribbled(300, float2{0.9f, 0.0f});
    EXPECT_FALSE(optimizer.poll(scribbled, 8));
    gate.permits.release();
    ASSERT_TRUE(poll_until_delivered(optimizer, scribbled, 8));
    EXPECT_TRUE(bitwise_equal(scribbled, reference.run(8)));
    gate.permits.release(); // let the third run finish before the end
}

TEST(sliced_optimal_transport, another_size_cancels_the_run_and_exit_joins) {
    // Runs that would take hours unless cancelled between iterations: a
    // missing cancel check hangs here until the test times out.
    constexpr size_t endless = 1'000'000'000;
    const std::vector<float2> small = random_disk_points(200, 2);
    {
        dof::sot_optimizer optimizer;
        std::vector<float2> big = random_disk_points(2000, 3);
        EXPECT_FALSE(optimizer.poll(big, endless));
        const auto give_up = std::chrono::steady_clock::now() + 60s;
        while (optimizer.iterations_started() < 2 && std::chrono::steady_clock::now() < give_up)
            std::this_thread::sleep_for(1ms);

        std::vector<float2> points = small;
        EXPECT_FALSE(optimizer.poll(points, 5));
        EXPECT_EQ(optimizer.request_size(), 200u);
        ASSERT_TRUE(poll_until_delivered(optimizer, points, 5));
        reference_run reference(small);
        EXPECT_TRUE(bitwise_equal(points, reference.run(5)));

        EXPECT_FALSE(optimizer.poll(big, endless));
        // Leaving the scope destroys the optimiser with the run going.
    }
}

TEST(sliced_optimal_transport, failed_start_or_join_keeps_the_callers_points) {
    const std::vector<float2> original = random_disk_points(250, 4);
    std::atomic<int> failing_starts{0}, failing_joins{0}, joins{0};
    const dof::sot_thread_hooks flaky{
        [&](std::function<void()> body) {
            if (failing_starts.fetch_sub(1) > 0) throw thread_error(std::errc::resource_unavailable_try_again);
            return std::thread(std::move(body));
        },
        [&](std::thread &thread) {
            ++joins;
            if (failing_joins.fetch_sub(1) > 0) throw thread_error(std::errc::invalid_argument);
            thread.join();
        }};

    struct case_t {
        const char *what;
        int starts_to_fail, joins_to_fail;
    };
    for (const case_t c : {case_t{"start fails twice", 2, 0}, case_t{"join fails once", 0, 1},
                           case_t{"both fail", 1, 2}}) {
        SCOPED_TRACE(c.what);
        failing_starts = c.starts_to_fail;
        failing_joins = c.joins_to_fail;
        joins = 0;
        dof::sot_optimizer optimizer(flaky);
        std::vector<float2> points = original;
        ASSERT_TRUE(poll_until_delivered(optimizer, points, 6));
        reference_run reference(original);
        EXPECT_TRUE(bitwise_equal(points, reference.run(6)));
        EXPECT_EQ(joins, c.joins_to_fail + 1);
    }
}

TEST(sliced_optimal_transport, failed_follow_up_start_goes_on_from_the_delivered_points) {
    // The run after a delivery cannot start; by the time it does, the
    // caller holds other points of the same size, which must not be used.
    std::atomic<int> start_calls{0};
    dof::sot_optimizer optimizer({[&](std::function<void()> body) {
                                      if (++start_calls == 2) throw thread_error(std::errc::resource_unavailable_try_again);
                                      return std::thread(std::move(body));
                                  },
                                  nullptr});
    const std::vector<float2> original = random_disk_points(150, 7);
    std::vector<float2> points = original;
    reference_run reference(original);
    ASSERT_TRUE(poll_until_delivered(optimizer, points, 4));
    EXPECT_TRUE(bitwise_equal(points, reference.run(4)));
    EXPECT_EQ(start_calls, 2);

    std::vector<float2> scribbled(150, float2{-0.5f, 0.5f});
    ASSERT_TRUE(poll_until_delivered(optimizer, scribbled, 4));
    EXPECT_TRUE(bitwise_equal(scribbled, reference.run(4)));
}

TEST(sliced_optimal_transport, failed_join_on_a_new_size_retries_the_request) {
    std::atomic<int> failing_joins{0};
    dof::sot_optimizer optimizer({nullptr, [&](std::thread &thread) {
                                      if (failing_joins.fetch_sub(1) > 0)
                                          throw thread_error(std::errc::resource_deadlock_would_occur);
                                      thread.join();
                                  }});
    std::vector<float2> first = random_disk_points(400, 5);
    EXPECT_FALSE(optimizer.poll(first, 1'000'000'000));

    const std::vector<float2> second = random_disk_points(100, 6);
    std::vector<float2> points = second;
    failing_joins = 1;
    EXPECT_FALSE(optimizer.poll(points, 3)); // could not stop the old run
    EXPECT_TRUE(bitwise_equal(points, second));
    EXPECT_EQ(optimizer.request_size(), 400u);
    ASSERT_TRUE(poll_until_delivered(optimizer, points, 3));
    reference_run reference(second);
    EXPECT_TRUE(bitwise_equal(points, reference.run(3)));
}

TEST(sliced_optimal_transport, empty_and_single_point_requests) {
    gated_hooks gate;
    dof::sot_optimizer optimizer(gate.hooks());
    std::vector<float2> none;
    EXPECT_TRUE(optimizer.poll(none, 512));
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(gate.starts, 0);

    // One point: the target is the centre, and it gets there.
    std::vector<float2> one{{0.7f, 0.5f}};
    EXPECT_FALSE(optimizer.poll(one, 64));
    gate.permits.release();
    ASSERT_TRUE(poll_until_delivered(optimizer, one, 64));
    EXPECT_NEAR(one[0].x, 0.0f, 1e-6f);
    EXPECT_NEAR(one[0].y, 0.0f, 1e-6f);
    gate.permits.release();
}

#if defined(__linux__)
TEST(sliced_optimal_transport, leaves_no_threads_behind_on_the_polling_thread) {
    // Parallel loops keep a pool of threads per thread that starts them. A
    // pool on the polling (render) thread would outlive the optimiser and
    // crash when the host unloads the module, so all parallel work must
    // happen on the worker, whose pool ends with it.
    const auto thread_count = [] {
        size_t n = 0;
        for ([[maybe_unused]] const auto &entry : std::filesystem::directory_iterator("/proc/self/task")) ++n;
        return n;
    };
    // A first thread start lets sanitizer runtimes start their own helper
    // threads before the count.
    std::thread([] {}).join();
    const size_t before = thread_count();
    {
        dof::sot_optimizer optimizer;
        std::vector<float2> points = random_disk_points(5000, 8); // large enough for parallel loops
        ASSERT_TRUE(poll_until_delivered(optimizer, points, 2));
    }
    const auto give_up = std::chrono::steady_clock::now() + 10s;
    while (thread_count() != before && std::chrono::steady_clock::now() < give_up) std::this_thread::sleep_for(1ms);
    EXPECT_EQ(thread_count(), before);
}
#endif
