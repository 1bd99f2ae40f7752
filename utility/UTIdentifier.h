// UTIdentifier: a boxed int stored as a container item (transition indices in lists, for example).
#pragma once

class UTIdentifier {
public:
  explicit UTIdentifier(int id);
  ~UTIdentifier();

  int GetId() const;
  void SetId(int id);
  void Inc();
  void Dec();

  // Free callback: deletes a heap UTIdentifier; null is ignored.
  static void Free(void* identifier);

private:
  int id;
};
