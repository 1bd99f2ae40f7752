// GTSExecutionContext: the abstract state of a GTS model as the engine sees it, one value per
// element id; machines, the execution unit and the reachability graphs read and order it.
#pragma once

class UTString;
class UTVariant;

class GTSExecutionContext {
public:
  GTSExecutionContext();
  virtual ~GTSExecutionContext();

  // 0, or 1 when the slot does not exist (the value is then untouched).
  virtual int GetValue(int index, UTVariant& value) = 0;
  virtual int SetValue(int index, UTVariant const& value) = 0;
  virtual int GetItemNumber() = 0;
  // The copy belongs to the caller.
  virtual int Clone(GTSExecutionContext*& copy) = 0;
  virtual bool IsEqual(GTSExecutionContext& other) = 0;
  // Only the sign orders; contexts whose values all compare equal give 0.
  virtual int Compare(GTSExecutionContext& other, bool verbose) = 0;
  // The new string belongs to the caller, also when 1 comes back after it was made.
  virtual int GenerateName(UTString** name) = 0;

  static void Free(void* context);
  // Null first gives -1 (also when both are null), null second gives 1.
  static int Compare(GTSExecutionContext* first, GTSExecutionContext* second, bool verbose);

private:
  GTSExecutionContext(GTSExecutionContext const&) = delete;
  GTSExecutionContext& operator=(GTSExecutionContext const&) = delete;
};
