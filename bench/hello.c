/* hello.c: the inorder dialogue written in plain C with the C library alone,
 * the peer for the start-up time of a piped dialogue. It reads the answers,
 * prints the same prompts and table, and takes one more byte as the key. */
#include <stdio.h>

int main(void) {
  char name[10][5];
  int burst[10], n = 0;
  long total = 0, waited = 0;

  setvbuf(stdout, NULL, _IONBF, 0); /* prompts show before their answers */
  printf("enter no of processes:");
  if (scanf("%d", &n) != 1 || n < 1 || n > 10) return 1;
  for (int i = 0; i < n; i++) {
    printf("enter process%d name: ", i + 1);
    if (scanf("%4s", name[i]) != 1) return 1;
    printf("enter process time: ");
    if (scanf("%d", &burst[i]) != 1) return 1;
  }
  printf("  PROCESS NAME\t\t  Burst TIME\t\t   WAITING TIME\n");
  for (int i = 0; i < n; i++) {
    printf("%9s\t  %14d\t   \t%10ld\n", name[i], burst[i], waited);
    total += waited;
    waited += burst[i];
  }
  printf("total waiting time=%ld\n avg waiting time=%f", total, (double)((float)total / (float)n));
  getchar();
  return 0;
}
