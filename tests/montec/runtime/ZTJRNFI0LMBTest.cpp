// Tests of the stand-in runtime's schedule: order of firings, ties, cancellation, limits.
#include "PZ9A1S5JZ1/ZTJRNFI0LMB.hpp"

#include <algorithm>
#include <cmath>
#include <random>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace
{
// Drives a schedule of delayed callbacks and checks which of them run, in what order and at what
// date. V2ORMGW5RW files a callback together with the address of a slot, and FireNext is called in
// a loop until nothing more is due within the limit. The callbacks take no arguments, so they
// reach the schedule and leave their trace through these globals, which Reset has to clear and
// point at the test's own schedule first.
std::vector<int> g_Fired;
std::vector<double> g_Dates;
ZTJRNFI0LMB* g_Schedule = nullptr;
UMDVIUR54V* g_Slots[64];

// Each N gives a distinct function, since a callback without arguments could not otherwise tell
// which firing it stands for. N is also the slot index, so it must stay below 64.
template <int N> void Fire()
{
  g_Fired.push_back(N);
  g_Dates.push_back(g_Schedule->IM54Q6ZI5RLAN);
  // Emptied here so that no later step cancels through a pointer to a firing that is over.
  g_Slots[N] = nullptr;
}

void Reset(ZTJRNFI0LMB& schedule)
{
  g_Fired.clear();
  g_Dates.clear();
  // The callbacks follow this pointer, so it must name a schedule that is still alive; the one of
  // the previous test is gone by now.
  g_Schedule = &schedule;
  std::fill(std::begin(g_Slots), std::end(g_Slots), nullptr);
}
} // namespace

TEST(ZTJRNFI0LMB, FiresByDateThenSchedulingOrder)
{
  ZTJRNFI0LMB schedule;
  Reset(schedule);
  schedule.V2ORMGW5RW(5.0, &g_Slots[0], Fire<0>, 1.0);
  schedule.V2ORMGW5RW(2.0, &g_Slots[1], Fire<1>, 1.0);
  schedule.V2ORMGW5RW(5.0, &g_Slots[2], Fire<2>, 1.0);
  schedule.V2ORMGW5RW(0.0, &g_Slots[3], Fire<3>, 1.0);
  // A negative delay counts as zero: slot 4 fires at date 0, after slot 3, which was scheduled
  // earlier for the same date.
  schedule.V2ORMGW5RW(-3.0, &g_Slots[4], Fire<4>, 1.0);
  ASSERT_NE(nullptr, g_Slots[0]);
  EXPECT_EQ(5.0, g_Slots[0]->U7DMQLUSYCS);
  while (schedule.FireNext(100.0))
  {
  }
  EXPECT_EQ((std::vector<int>{3, 4, 1, 0, 2}), g_Fired);
  EXPECT_EQ((std::vector<double>{0.0, 0.0, 2.0, 5.0, 5.0}), g_Dates);
  EXPECT_EQ(5u, schedule.GetFiringCount());
  EXPECT_EQ(0u, schedule.GetPendingCount());
}

TEST(ZTJRNFI0LMB, FiringsAfterTheLimitStayPending)
{
  ZTJRNFI0LMB schedule;
  Reset(schedule);
  schedule.V2ORMGW5RW(10.0, &g_Slots[0], Fire<0>, 1.0);
  schedule.V2ORMGW5RW(10.5, &g_Slots[1], Fire<1>, 1.0);
  // The limit is inclusive: the firing at 10.0 runs, the one at 10.5 stays pending, and the date
  // rests at the last firing.
  while (schedule.FireNext(10.0))
  {
  }
  EXPECT_EQ((std::vector<int>{0}), g_Fired);
  EXPECT_EQ(1u, schedule.GetPendingCount());
  EXPECT_EQ(10.0, schedule.IM54Q6ZI5RLAN);
  schedule.Clear();
  EXPECT_EQ(0u, schedule.GetPendingCount());
  EXPECT_EQ(0.0, schedule.IM54Q6ZI5RLAN);
}

TEST(ZTJRNFI0LMB, DelaysCountFromTheCurrentDate)
{
  ZTJRNFI0LMB schedule;
  Reset(schedule);
  schedule.V2ORMGW5RW(3.0, &g_Slots[0], Fire<0>, 1.0);
  ASSERT_TRUE(schedule.FireNext(100.0));
  schedule.V2ORMGW5RW(4.0, &g_Slots[1], Fire<1>, 1.0);
  EXPECT_EQ(7.0, g_Slots[1]->U7DMQLUSYCS);
}

TEST(ZTJRNFI0LMB, CancellationClearsThePointerAndTheFiring)
{
  ZTJRNFI0LMB schedule;
  Reset(schedule);
  schedule.V2ORMGW5RW(1.0, &g_Slots[0], Fire<0>, 1.0);
  schedule.V2ORMGW5RW(2.0, &g_Slots[1], Fire<1>, 1.0);
  // Cancelling takes the address of the slot so that it can null the caller's pointer as well as
  // drop the firing.
  g_Slots[0]->Y5G49WVGAPO5T(&g_Slots[0]);
  EXPECT_EQ(nullptr, g_Slots[0]);
  while (schedule.FireNext(100.0))
  {
  }
  EXPECT_EQ((std::vector<int>{1}), g_Fired);
}

TEST(ZTJRNFI0LMB, NeverComingFiringsCanBeCancelled)
{
  ZTJRNFI0LMB schedule;
  Reset(schedule);
  schedule.SSNS9ZELYHG7(&g_Slots[0], Fire<0>);
  // A delay that is not a number is treated as never coming, like slot 0: it does not fire even
  // under a limit of 1e300 and remains the one pending entry after slot 0 is cancelled.
  schedule.V2ORMGW5RW(NAN, &g_Slots[1], Fire<1>, 1.0);
  ASSERT_NE(nullptr, g_Slots[0]);
  EXPECT_TRUE(std::isinf(g_Slots[0]->U7DMQLUSYCS));
  EXPECT_FALSE(schedule.FireNext(1e300));
  g_Slots[0]->Y5G49WVGAPO5T(&g_Slots[0]);
  EXPECT_EQ(nullptr, g_Slots[0]);
  EXPECT_EQ(1u, schedule.GetPendingCount());
}

// Random schedules and cancellations against a sorted reference.
TEST(ZTJRNFI0LMB, AgreesWithASortedListUnderCancellations)
{
  typedef void (*Function)();
  static const Function functions[8] = {Fire<0>, Fire<1>, Fire<2>, Fire<3>,
                                        Fire<4>, Fire<5>, Fire<6>, Fire<7>};
  // The fixed seed makes a failing round repeatable.
  std::mt19937 random(7);
  for (int round = 0; round < 200; ++round)
  {
    ZTJRNFI0LMB schedule;
    Reset(schedule);
    std::vector<std::pair<double, int>> expected; // (date, slot), in scheduling order
    for (int k = 0; k < 8; ++k)
    {
      // Eight firings share five possible delays, 0 to 4, so every round has ties to order.
      const double delay = static_cast<double>(random() % 5);
      schedule.V2ORMGW5RW(delay, &g_Slots[k], functions[k], 1.0);
      expected.emplace_back(delay, k);
    }
    for (int k = 0; k < 8; ++k)
      if (random() % 3 == 0)
      {
        g_Slots[k]->Y5G49WVGAPO5T(&g_Slots[k]);
        expected.erase(std::find_if(expected.begin(), expected.end(),
                                    [k](const std::pair<double, int>& e) { return e.second == k; }));
      }
    // The sort has to be stable: equal dates must keep the scheduling order in which the list was
    // filled.
    std::stable_sort(expected.begin(), expected.end(),
                     [](const std::pair<double, int>& a, const std::pair<double, int>& b) {
                       return a.first < b.first;
                     });
    while (schedule.FireNext(100.0))
    {
    }
    std::vector<int> order;
    for (const auto& e : expected)
      order.push_back(e.second);
    ASSERT_EQ(order, g_Fired) << "round " << round;
  }
}

namespace
{
double g_AgainDelay = 0.0;
unsigned long long g_AgainCount = 0;

// A transition that enables itself again when it fires.
void Again()
{
  ++g_AgainCount;
  g_Schedule->V2ORMGW5RW(g_AgainDelay, &g_Slots[0], Again, 1.0);
}
} // namespace

// Firings due at the date they were scheduled at stop the schedule after the bound; firings that
// move the date, or that were scheduled for the date earlier, never do.
TEST(ZTJRNFI0LMB, EndlessImmediateFiringsStallTheSchedule)
{
  const unsigned long long bound = ZTJRNFI0LMB::kImmediateFiringBound;
  const struct
  {
    const char* name;
    double delay;
    double limit;
    bool stalls;
    // With no delay the count is bound + 1, because the first firing was scheduled at date 0 for
    // date 1 and does not count as immediate. With a delay of one, firings fall on dates 1 to 2 *
    // bound, and the last still lies within the limit.
    unsigned long long firings; // of the function, the first firing at date 1 included
  } cases[] = {
    {"no delay", 0.0, 1e9, true, bound + 1},
    {"a delay that does not move the date", 1e-300, 1e9, true, bound + 1},
    {"a delay of one", 1.0, 2.0 * bound, false, 2 * bound},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.name);
    ZTJRNFI0LMB schedule;
    Reset(schedule);
    g_AgainDelay = c.delay;
    g_AgainCount = 0;
    schedule.V2ORMGW5RW(1.0, &g_Slots[0], Again, 1.0);
    while (schedule.FireNext(c.limit))
    {
    }
    EXPECT_EQ(c.stalls, schedule.IsStalled());
    EXPECT_EQ(c.firings, g_AgainCount);
    if (c.stalls)
    {
      EXPECT_EQ(1.0, schedule.IM54Q6ZI5RLAN);
      // A stalled schedule refuses to fire until Clear resets it.
      EXPECT_FALSE(schedule.FireNext(c.limit));
      schedule.Clear();
      EXPECT_FALSE(schedule.IsStalled());
    }
  }
}

TEST(ZTJRNFI0LMB, ManyTimedFiringsAtOneDateAllFire)
{
  ZTJRNFI0LMB schedule;
  Reset(schedule);
  // More firings than the bound share date 5, but they were scheduled at date 0, so they are not
  // immediate and must not stall the schedule. They carry neither slot nor function.
  const unsigned long long number = ZTJRNFI0LMB::kImmediateFiringBound + 10;
  for (unsigned long long k = 0; k < number; ++k)
    schedule.V2ORMGW5RW(5.0, nullptr, nullptr, 1.0);
  while (schedule.FireNext(100.0))
  {
  }
  EXPECT_FALSE(schedule.IsStalled());
  EXPECT_EQ(number, schedule.GetFiringCount());
}
