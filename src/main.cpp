#include <cstdio>

int main() {
  std::puts("nelvi: the window is not built yet.");
  return 0;
}
