// The browser build's compatibility headers (web/compat), checked under Node.js by make test-web:
// what they promise where the standard library they stand in for would be asked the same.
// Prints one line per failed case and exits 1 if any failed.

#include <bit>
#include <charconv>
#include <coroutine>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory_resource>
#include <string>
#include <system_error>
#include <unordered_map>

namespace {

// Runs small checks of number formatting and parsing, bit casts, a pooled allocator and coroutines
// against fixed expected results. main calls the groups one after another; each hands its outcomes
// to Expect, which adds failures to this shared counter. The groups share nothing else, so their
// order is free, and the counter decides the closing line and the exit code.
int g_failures = 0;

// A failed case does not stop the run, so one pass shows every mismatch.
void Expect(bool ok, const std::string& what) {
    if (ok) return;
    ++g_failures;
    std::printf("FAIL  %s\n", what.c_str());
}

// to_chars writes no terminator, so the string is built from the range up to end. A failure
// becomes the text "error", which matches no expected value and so shows up in the report.
template <class T>
std::string Shortest(T value) {
    char text[64];
    const auto [end, error] = std::to_chars(text, text + sizeof text, value);
    return error == std::errc() ? std::string(text, end) : "error";
}

void ToChars() {
    struct Case {
        double value;
        bool isFloat;
        const char* expected;
    };
    // The plain overload picks whichever of fixed and scientific is shorter: 0.0001 takes six
    // characters but 1e-04 five, while 100 beats 1e+02. 16777217 is 2^24 + 1, which a float cannot
    // hold, so it catches a double narrowed on the way.
    const Case cases[] = {{0.1, true, "0.1"},
                          {0.1, false, "0.1"},
                          {1.0 / 3.0, false, "0.3333333333333333"},
                          {100.0, true, "100"},
                          {-2.5, false, "-2.5"},
                          {1e21, false, "1e+21"},
                          {0.0, true, "0"},
                          {16777217.0, false, "16777217"},
                          {0.0001, false, "1e-04"},
                          {123456789.0, false, "123456789"}};
    for (const Case& c : cases) {
        const std::string got = c.isFloat ? Shortest(static_cast<float>(c.value)) : Shortest(c.value);
        Expect(got == c.expected, "to_chars(" + std::string(c.expected) + ") gave " + got);
    }
    char small[3];
    // "0.125" needs five characters and the buffer has three.
    Expect(std::to_chars(small, small + sizeof small, 0.125).ec == std::errc::value_too_large,
           "to_chars into too small a buffer reports value_too_large");
}

void FromChars() {
    struct Case {
        const char* text;
        std::errc error;
        double value;
        std::size_t used;
    };
    // No leading plus or space is accepted, and the default format knows no hex prefix: "0x10"
    // parses as 0 and stops at the x, one character used.
    const Case cases[] = {{"0.5", std::errc(), 0.5, 3},
                          {"-12.25xyz", std::errc(), -12.25, 6},
                          {"1e400", std::errc::result_out_of_range, 0.0, 5},
                          {"+1", std::errc::invalid_argument, 0.0, 0},
                          {" 1", std::errc::invalid_argument, 0.0, 0},
                          {"abc", std::errc::invalid_argument, 0.0, 0},
                          {"", std::errc::invalid_argument, 0.0, 0},
                          {"0x10", std::errc(), 0.0, 1}};
    for (const Case& c : cases) {
        double value = 0.0;
        const char* end = c.text + std::strlen(c.text);
        const auto [ptr, error] = std::from_chars(c.text, end, value);
        // Value and end position are compared only when parsing succeeds; for a failure the error
        // code alone decides.
        const bool ok =
            error == c.error && (error != std::errc() || (value == c.value && ptr == c.text + c.used));
        Expect(ok, std::string("from_chars(\"") + c.text + "\")");
    }
    float f = 0.0f;
    const char* text = "3.5";
    Expect(std::from_chars(text, text + 3, f).ec == std::errc() && f == 3.5f, "from_chars(float)");
    // Only the given range is read, with no terminator after it.
    const char unterminated[] = {'4', '2', '7'};
    // Two of the three digits are passed, so reading one too far would give 427 instead of 42.
    double d = 0.0;
    Expect(std::from_chars(unterminated, unterminated + 2, d).ptr == unterminated + 2 && d == 42.0,
           "from_chars reads only its range");
}

void BitCast() {
    Expect(std::bit_cast<std::uint32_t>(1.0f) == 0x3f800000u, "bit_cast<uint32_t>(1.0f)");
    Expect(std::bit_cast<double>(std::bit_cast<std::uint64_t>(-2.5)) == -2.5, "bit_cast round trip");
}

// A warm pool hands freed blocks out again: a map filled, cleared and filled again takes no new
// chunk from its upstream.
struct CountingResource : std::pmr::memory_resource {
    // Counts up only; deallocations do not lower it, so a chunk returned and taken again would
    // still show.
    int allocations = 0;
    void* do_allocate(std::size_t bytes, std::size_t alignment) override {
        ++allocations;
        return std::pmr::new_delete_resource()->allocate(bytes, alignment);
    }
    void do_deallocate(void* p, std::size_t bytes, std::size_t alignment) override {
        std::pmr::new_delete_resource()->deallocate(p, bytes, alignment);
    }
    bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override {
        return this == &other;
    }
};

void Pool() {
    CountingResource upstream;
    {
        // Declared after upstream and before the map, so the map gives its nodes back to a live
        // pool, and the pool its chunks to a live upstream.
        std::pmr::unsynchronized_pool_resource pool(&upstream);
        std::pmr::unordered_map<int, int> map(&pool);
        for (int i = 0; i < 1000; ++i) map[i] = i;
        map.clear();
        // Taken after clear, when the nodes are back in the pool; the second fill must be served
        // from those.
        const int warm = upstream.allocations;
        for (int i = 0; i < 1000; ++i) map[i] = i;
        Expect(upstream.allocations == warm, "a warm pool takes nothing new from upstream");
        Expect(map.size() == 1000 && map.at(999) == 999, "the pool's map holds its entries");
        void* big = pool.allocate(1 << 20, 16);
        Expect(big != nullptr, "a block larger than the pool's classes comes from upstream");
        pool.deallocate(big, 1 << 20, 16);
    }
    Expect(upstream.allocations > 0, "the pool allocated from upstream");
}

// Holds a bare handle without a destructor, so whoever receives a Task must destroy the frame,
// once.
struct Task {
    struct promise_type {
        int value = 0;
        Task get_return_object() { return Task{std::coroutine_handle<promise_type>::from_promise(*this)}; }
        std::suspend_always initial_suspend() noexcept { return {}; }
        // Suspending at the end keeps the frame alive, so done() can still be asked and destroy()
        // called.
        std::suspend_always final_suspend() noexcept { return {}; }
        std::suspend_always yield_value(int v) {
            value = v;
            return {};
        }
        void return_void() {}
        // Rethrows, so an exception in the body leaves through the caller's resume().
        void unhandled_exception() { throw; }
    };
    std::coroutine_handle<promise_type> handle;
};

Task Count(int to) {
    for (int i = 1; i <= to; ++i) co_yield i;
}

void Coroutines() {
    Task task = Count(3);
    int sum = 0;
    while (true) {
        // The body starts suspended, so a resume must come before the first read. The fourth
        // resume only ends the loop; without the done() test the stale 3 would be added again,
        // giving 9.
        task.handle.resume();
        if (task.handle.done()) break;
        sum += task.handle.promise().value;
    }
    task.handle.destroy();
    Expect(sum == 6, "a coroutine yields 1, 2, 3 and ends");
}

}  // namespace

int main() {
    ToChars();
    FromChars();
    BitCast();
    Pool();
    Coroutines();
    std::printf("web compat: %s\n", g_failures == 0 ? "every case holds" : "cases failed");
    return g_failures == 0 ? 0 : 1;
}
