// Statements that run without a command of the engine.
x == 1;
limit == 10;
while x < limit {
  x == x * 2;
}
if x == 16 skip; else build;
