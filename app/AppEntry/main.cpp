// Process entry of the Quillory app.
#include <cstdio>

int main(int, char**) {
  std::puts("quillory: starting");
  return 0;
}
