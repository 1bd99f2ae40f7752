skip;
print