// The monthly run allocates nothing on the heap: the screens run it after every input change and
// the annual and net-to-gross runs call it many times over. This executable replaces the global
// allocation functions with counting ones, so it runs apart from the other calculator tests.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <new>

#include "payroll_app/core/calc/CTarvCalc.h"
#include "payroll_app/core/calc/tests/CalcFieldProbe.h"
#include "payroll_app/core/calc/tests/CalcTestSupport.h"

using calc_test::MonthCase;

namespace {

std::atomic<bool> g_counting{false};
std::atomic<long> g_allocations{0};

void* Allocate(std::size_t size) {
    if (g_counting.load(std::memory_order_relaxed)) g_allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size == 0 ? 1 : size);
}

void* AllocateOrThrow(std::size_t size) {
    void* p = Allocate(size);
    if (!p) throw std::bad_alloc();
    return p;
}

void* AllocateAligned(std::size_t size, std::align_val_t alignment) {
    if (g_counting.load(std::memory_order_relaxed)) g_allocations.fetch_add(1, std::memory_order_relaxed);
    const auto a = static_cast<std::size_t>(alignment);
    const std::size_t rounded = (size + a - 1) / a * a;
    return std::aligned_alloc(a, rounded == 0 ? a : rounded);
}

void* AllocateAlignedOrThrow(std::size_t size, std::align_val_t alignment) {
    void* p = AllocateAligned(size, alignment);
    if (!p) throw std::bad_alloc();
    return p;
}

// Counts the allocations of one call.
long AllocationsOf(const std::function<void()>& call) {
    g_allocations = 0;
    g_counting = true;
    call();
    g_counting = false;
    return g_allocations;
}

}  // namespace

void* operator new(std::size_t size) { return AllocateOrThrow(size); }
void* operator new[](std::size_t size) { return AllocateOrThrow(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new(std::size_t size, std::align_val_t a) { return AllocateAlignedOrThrow(size, a); }
void* operator new[](std::size_t size, std::align_val_t a) { return AllocateAlignedOrThrow(size, a); }
void* operator new(std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
    return AllocateAligned(size, a);
}
void* operator new[](std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
    return AllocateAligned(size, a);
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }

TEST(CalcMonatAllocation, TheCountingAllocatorSeesTheCopyOfAText) {
    const CTarvCalc calc;
    std::size_t size = 0;
    EXPECT_GT(AllocationsOf([&] {
                  const CTarvCalc copy = calc;
                  size = copy.Sonderzahlungstext.size();
              }),
              0);
    EXPECT_EQ(size, calc.Sonderzahlungstext.size());
}

TEST(CalcMonatAllocation, NoHeapAllocationInAMonth) {
    const MonthCase cases[] = {
        {"salaried 2018", 2018, 3, 0, [](CTarvCalc& c) { c.Bezug = 3000; }},
        {"overtime, commuter allowance and U-Bahn 2013", 2013, 5, 20,
         [](CTarvCalc& c) { calc_test::EnterOvertimeCommuterAndUBahn(c, 2); }},
        {"flat-rate symbol 2010", 2010, 6, 180, [](CTarvCalc& c) { c.Bezug = 900; }},
        {"schilling period with wage steps", 1999, 11, 20, [](CTarvCalc& c) { c.Bezug = 25000; }},
        {"notice and holiday compensation, fund member", 2015, 6, 20, calc_test::EnterCompensationBeyondTheMonth},
        {"part-time before retirement 2011", 2011, 6, 20, [](CTarvCalc& c) { c.Bezug = 1800; c.Altersteilzeit = 300; }},
    };
    // A hand-entered DZ rate, as a client outside the state table keeps it.
    CalcSettings settings;
    settings.DZ = "0,42";
    settings.Lohnstufen = 1;
    const calc_test::FakeEnvironment env(settings);
    for (const MonthCase& c : cases) {
        SCOPED_TRACE(c.name);
        CTarvCalc calc = calc_test::MakeEmployeeMonth(c.year, c.month, c.code, &env);
        c.setUp(calc);
        // The rate tables composed once for the whole program are built by the first month.
        CTarvCalc first = calc;
        first.CalcMonat();
        EXPECT_EQ(AllocationsOf([&calc] { calc.CalcMonat(); }), 0);
        EXPECT_EQ(AllocationsOf([&calc] { calc.CalcMonat(); }), 0) << "a second run";
        EXPECT_GT(calc.Nettobezug, 0);
    }
}
