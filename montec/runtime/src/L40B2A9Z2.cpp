// L40B2A9Z2: per-history values of an indicator and the printing of their statistics.
#include "X16IF6C9PG/L40B2A9Z2.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "LUMG65JQUMHPW/U4VQ1T37DMQ3.hpp"

namespace
{
// Follows the value of one indicator through a history and turns it into at most one number per
// history, added to a statistical sample that is printed at the end. SA0IJ58C6UOL3 opens a
// history, N79IV8YMTG and HZP4ZEQR7X8 feed it, and P0KS6HXWJW or LVQ0YBSP end it through Record.
// m_Operator selects both what Advance accumulates and what Record adds, so the two switches must
// agree. A history still open when the next one begins, or when the results are printed, is
// recorded at that moment.
const int kTrace = 7;
const int kFirings = 10;
const int kFirstFiringDate = 11;

// The firing operators by their words, for the class they share with traces.
int FiringOperatorOfName(const std::string& name)
{
  static const char* const words[] = {"firings", "first-firing-date", "mean-time-between-firings",
                                      "has-been-fired"};
  // The position in the table is the offset from kFirings: "first-firing-date" at 1 gives 11,
  // which is kFirstFiringDate, and "has-been-fired" at 3 gives the 13 that Record tests.
  // Reordering the words would change the operators.
  for (int i = 0; i < 4; ++i)
    if (name == words[i])
      return kFirings + i;
  return kTrace;
}
} // namespace

L40B2A9Z2::L40B2A9Z2(int op, const char* name) : m_Operator(op), m_Name(name ? name : "")
{
  if (m_Operator == kTrace)
    m_Operator = FiringOperatorOfName(m_Name);
}

L40B2A9Z2::L40B2A9Z2(int op, const char* name, double value) : L40B2A9Z2(op, name)
{
  m_Value = value;
}

L40B2A9Z2::L40B2A9Z2(int op, const char* name, double value, EventMapping events)
  : L40B2A9Z2(op, name, value)
{
  m_Events = events;
}

void L40B2A9Z2::CM3P37KVI4(double level)
{
  m_Levels.push_back(level);
}

void L40B2A9Z2::B8F7VAFG1W2V(int bins, int shrink)
{
  m_Bins = bins > 0 ? bins : 0;
  m_Shrink = shrink;
  // Sample::Add stores raw values only while this is set, and the bins need them. Values recorded
  // before the call would be missing from the bins yet still counted in n.
  m_Sample.SetKeepValues(m_Bins > 0);
}

void L40B2A9Z2::NDTYDKWE(int)
{
  FinishPending();
}

void L40B2A9Z2::SA0IJ58C6UOL3()
{
  FinishPending();
  Begin(false, 0.0);
}

void L40B2A9Z2::SA0IJ58C6UOL3(double value)
{
  FinishPending();
  Begin(true, value);
}

void L40B2A9Z2::Begin(bool hasValue, double value)
{
  m_Open = true;
  m_Recorded = false;
  m_Known = hasValue;
  m_Current = value;
  m_Since = 0.0;
  m_Sum = 0.0;
  m_Count = 0;
  // A negative date means that nothing has happened yet; Record then leaves the history out.
  m_First = -1.0;
  m_Seen = false;
  // A history that starts on the target value has reached it at date 0, but m_Count stays 0:
  // starting there is not an entry.
  if (hasValue && value == m_Value)
  {
    m_Seen = true;
    m_First = 0.0;
  }
}

void L40B2A9Z2::HZP4ZEQR7X8()
{
  // A firing reported to an indicator still marked as a trace shows that it watches an event, so
  // it becomes a firing counter; the overload with a date makes it a first firing date instead.
  if (m_Operator == kTrace)
    m_Operator = kFirings;
  ++m_Count;
}

void L40B2A9Z2::HZP4ZEQR7X8(double date)
{
  if (m_Operator == kTrace)
    m_Operator = kFirstFiringDate;
  ++m_Count;
  if (m_First < 0.0)
    m_First = date;
}

void L40B2A9Z2::N79IV8YMTG(double date, double value)
{
  Advance(date, value);
}

void L40B2A9Z2::N79IV8YMTG(double date, double value, UMDVIUR54V**)
{
  Advance(date, value);
}

// The observer may have taken a new value at this date.
void L40B2A9Z2::Advance(double date, double value)
{
  // Before any value is known the observer counts as being off the target, so a first report of
  // the target value is an entry.
  const bool was = m_Known && m_Current == m_Value;
  const bool is = value == m_Value;
  switch (m_Operator)
  {
  case 1:
    // Adds the interval that ends now. With target 1, the value 1 at date 2, 0 at 5, 1 at 8 and a
    // close at 10 give 3 + 2 = 5, the last part coming from Close.
    if (was)
      m_Sum += date - m_Since;
    break;
  case 2:
  case 4:
    if (is && !was)
      ++m_Count;
    break;
  case 3:
    if (is && m_First < 0.0)
      m_First = date;
    break;
  case 5:
    if (is)
      m_Seen = true;
    break;
  case 6:
    ++m_Count;
    break;
  case 7:
    if (!m_Known || value != m_Current)
      ++m_Count;
    break;
  case 9:
    if (m_Known)
      m_Sum += m_Current * (date - m_Since);
    break;
  default:
    break;
  }
  // Updated after the switch, because the cases above need the previous date and value.
  m_Since = date;
  m_Current = value;
  m_Known = true;
}

void L40B2A9Z2::P0KS6HXWJW()
{
  Record();
}

void L40B2A9Z2::P0KS6HXWJW(double dateOrValue)
{
  // Operators 0 and 8 depend only on the final value, so the argument is that value; for the
  // others it is the closing date.
  if (m_Operator == 0 || m_Operator == 8)
  {
    m_Current = dateOrValue;
    m_Known = true;
    Record();
  }
  else
  {
    Close(dateOrValue);
  }
}

void L40B2A9Z2::P0KS6HXWJW(double date, double value)
{
  Close(date);
  m_Current = value;
  Record();
}

void L40B2A9Z2::LVQ0YBSP(double date)
{
  Close(date);
}

void L40B2A9Z2::LVQ0YBSP(double date, double value)
{
  if (m_Operator == 0 || m_Operator == 8)
  {
    m_Current = value;
    m_Known = true;
    Record();
  }
  else
  {
    // Takes the last value in first, so that an entry at the closing date is counted; Close then
    // adds an interval of length zero.
    Advance(date, value);
    Close(date);
  }
}

// The end of the history at this date: the time-based values are completed, then recorded.
void L40B2A9Z2::Close(double date)
{
  if (m_Operator == 1 && m_Known && m_Current == m_Value)
    m_Sum += date - m_Since;
  if (m_Operator == 9 && m_Known)
  {
    m_Sum += m_Current * (date - m_Since);
    // Time average over a history that began at date 0: the value 2 until 4, then 5 until 10,
    // gives (8 + 30) / 10 = 3.8. With no duration the current value stands for it.
    m_Sum = date > 0.0 ? m_Sum / date : m_Current;
  }
  m_Since = date;
  Record();
}

void L40B2A9Z2::Record()
{
  // Lets a history into the sample once; a second closing call finds it shut and does nothing.
  if (!m_Open || m_Recorded)
    return;
  m_Recorded = true;
  m_Open = false;
  switch (m_Operator)
  {
  case 0:
    m_Sample.Add(m_Current == m_Value ? 1.0 : 0.0);
    break;
  case 8:
    m_Sample.Add(m_Current);
    break;
  case 1:
  case 9:
    m_Sample.Add(m_Sum);
    break;
  case 3:
  case kFirstFiringDate:
    // A history in which it did not happen adds nothing, so the mean covers only the histories
    // where it did. That is why the count is printed for these operators.
    if (m_First >= 0.0)
      m_Sample.Add(m_First);
    break;
  case 5:
    m_Sample.Add(m_Seen ? 1.0 : 0.0);
    break;
  case 13:
    m_Sample.Add(m_Count > 0 ? 1.0 : 0.0);
    break;
  default:
    m_Sample.Add(static_cast<double>(m_Count));
    break;
  }
}

// A history that no observation closed (a sequence, or an indicator never observed) still counts.
void L40B2A9Z2::FinishPending()
{
  if (m_Open && !m_Recorded)
    Record();
}

void L40B2A9Z2::NN2ZQBIYK2DY(U4VQ1T37DMQ3* results)
{
  NN2ZQBIYK2DY(results, false);
}

void L40B2A9Z2::NN2ZQBIYK2DY(U4VQ1T37DMQ3* results, bool)
{
  if (!results)
    return;
  FinishPending();
  const std::size_t n = m_Sample.GetCount();
  if (m_Operator == 3 || m_Operator == kFirstFiringDate)
    results->AddLine(this, "count\t" + U4VQ1T37DMQ3::Number(static_cast<double>(n)));
  // Nothing below is defined on an empty sample: the smallest value would be read from an empty
  // range.
  if (n == 0)
    return;
  if (EI4C7C9YL)
    results->AddLine(this, "mean\t" + U4VQ1T37DMQ3::Number(m_Sample.GetMean()));
  if (ZFF9LQMQUQ)
    results->AddLine(this, "standard-deviation\t" +
                               U4VQ1T37DMQ3::Number(m_Sample.GetStandardDeviation()));
  for (double level : m_Levels)
  {
    double low = 0.0, high = 0.0;
    m_Sample.GetConfidence(level, low, high);
    results->AddLine(this, "confidence\t" + U4VQ1T37DMQ3::Number(level) + "\t" +
                               U4VQ1T37DMQ3::Number(low) + "\t" + U4VQ1T37DMQ3::Number(high));
  }
  if (m_Bins > 0)
  {
    const std::vector<double>& values = m_Sample.GetValues();
    const double low = *std::min_element(values.begin(), values.end());
    const double high = *std::max_element(values.begin(), values.end());
    // Equal values give a width of 0 and all go to bin 0. From 0 to 10 in 4 bins the width is 2.5,
    // so 6 goes to bin 2.
    const double width = (high - low) / m_Bins;
    std::vector<std::size_t> counts(static_cast<std::size_t>(m_Bins), 0);
    for (double v : values)
    {
      // The last bin is closed on the right so that the largest value falls into it.
      int k = width > 0.0 ? static_cast<int>((v - low) / width) : 0;
      k = std::min(std::max(k, 0), m_Bins - 1);
      ++counts[static_cast<std::size_t>(k)];
    }
    for (int k = 0; k < m_Bins; ++k)
      results->AddLine(this, "bin\t" + U4VQ1T37DMQ3::Number(low + k * width) + "\t" +
                                 U4VQ1T37DMQ3::Number(k + 1 == m_Bins ? high : low + (k + 1) * width) +
                                 "\t" +
                                 U4VQ1T37DMQ3::Number(static_cast<double>(counts[k]) / n));
  }
}
