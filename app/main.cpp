#include <cstdio>

int main() {
  std::puts("quendle");
  return 0;
}
