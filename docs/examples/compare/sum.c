/* Sums a 64 KiB array twice, column by column, so the accesses stride across pages. */
#include <stdio.h>

static int grid[128][128];

int main(void) {
  long sum = 0;
  for (int pass = 0; pass < 2; pass++)
    for (int col = 0; col < 128; col += 8)
      for (int row = 0; row < 128; row += 8) sum += grid[row][col] + row;
  printf("%ld\n", sum);
  return 0;
}
