/* memory_loop.c: the peer of osdemo compare translate and alloc in the
   benchmarks: the same work as plain C loops over the same files.
     memory_loop translate FILE          32-bit addresses, 4K pages, a
                                         two-level table (10 + 10 bits)
                                         drawn as osdemo draws it from seed
                                         1, and a 64-entry LRU TLB
     memory_loop alloc POLICY SIZE FILE  alloc NAME SIZE / free NAME lines
                                         in a memory of SIZE bytes, POLICY
                                         first, best, worst, next or buddy */
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* Replays a text file against one of two memory models and prints totals. In translate mode a
   seeded generator builds a page table, and each address then goes through a small cache of recent
   pages before the table. In alloc mode each name becomes a dense id that indexes the block
   records, while free space lives either in one hole array or in one list per power of two. Both
   free-space structures stay sorted by start address, which the binary searches and the merging of
   neighbours depend on. */
static uint64_t state;
/* Advances the shared state by a fixed step and returns a mixed copy of it, relying on unsigned
   wraparound. The sequence depends only on the seed, so adding, dropping or reordering a draw
   changes the whole table built from it. */
static uint64_t next_draw(void) {
  uint64_t z = (state += 0x9e3779b97f4a7c15ULL);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}
/* Scales the upper 32 bits of a draw to 0..bound-1 without a division: an upper half of 2^31 with
   bound 10 gives 5. The product fits 64 bits while bound is at most 2^32. */
static uint32_t below(uint64_t bound) {
  return (uint32_t)(((next_draw() >> 32) * bound) >> 32);
}

static int translate(const char* path) {
  enum { page_bits = 20, pages = 1 << page_bits, entries = 64 };
  int32_t* frames = malloc(sizeof(int32_t) * pages);
  int32_t* outer = malloc(sizeof(int32_t) * 1024);
  state = 1;
  for (int32_t p = 0; p < pages; p++) frames[p] = p;
  /* Shuffles from the top down, swapping each entry with one at or below it, so frames stays a
     permutation and no two pages share a frame. */
  for (uint32_t p = pages; p > 1; p--) {
    uint32_t other = below(p);
    int32_t kept = frames[p - 1];
    frames[p - 1] = frames[other];
    frames[other] = kept;
  }
  /* Marks whole runs of pages invalid, about one run in three. A run is 1 to 131072 pages long and
     is cut at the end of the table. */
  for (uint32_t p = 0; p < pages;) {
    uint32_t run = 1 + below(pages / 8), end = p + run < pages ? p + run : pages;
    int invalid = below(3) == 0;
    for (; p < end; p++)
      if (invalid) frames[p] = -1;
  }
  int32_t tables = 0;
  /* An outer entry stays -1 when none of its 1024 pages is valid; the lookup below tests only the
     sign, not the table's number. */
  for (int region = 0; region < 1024; region++) {
    outer[region] = -1;
    for (int p = region << 10; p < (region + 1) << 10; p++)
      if (frames[p] >= 0) {
        outer[region] = tables++;
        break;
      }
  }
  FILE* in = fopen(path, "r");
  if (!in) return 1;
  uint64_t tlb_page[entries], tlb_used[entries];
  int filled = 0;
  long long hits = 0, misses = 0, faults = 0, n = 0, physical_sum = 0;
  char line[128];
  while (fgets(line, sizeof line, in)) {
    if (line[0] == '#' || line[0] == '\n') continue;
    uint64_t address = strtoull(line, NULL, 0), page = address >> 12;
    int found = -1;
    for (int e = 0; e < filled; e++)
      if (tlb_page[e] == page) found = e;
    /* Counting before the lookup gives each access a unique, rising stamp, so the smallest
       tlb_used marks the least recently used entry. */
    n++;
    if (found >= 0) {
      hits++;
      tlb_used[found] = (uint64_t)n;
      continue;
    }
    misses++;
    /* A fault skips the fill below, so the TLB holds only valid pages and a repeated access to an
       invalid page misses and faults again. */
    if (outer[page >> 10] < 0 || frames[page] < 0) {
      faults++;
      continue;
    }
    physical_sum += ((long long)frames[page] << 12) | (long long)(address & 4095);
    int victim = filled;
    if (filled == entries) {
      victim = 0;
      for (int e = 1; e < entries; e++)
        if (tlb_used[e] < tlb_used[victim]) victim = e;
    } else {
      filled++;
    }
    tlb_page[victim] = page;
    tlb_used[victim] = (uint64_t)n;
  }
  fclose(in);
  /* Printing the sum's lowest bit makes the output depend on the translated addresses, so that
     work cannot be optimised away. */
  printf("%lld addresses: %lld hits, %lld misses, %lld faults (%lld)\n", n, hits, misses, faults,
         physical_sum & 1);
  return 0;
}

/* Names to dense ids: open addressing over a table of a power of two. */
static char** names;
static int* ids;
static size_t slots, named;
/* Probes linearly from the hash until it meets the name or an empty slot. Entries are never
   removed, so a freed name keeps its id and probe chains stay unbroken. The mask works only
   because slots is a power of two. */
static int id_of(const char* name) {
  uint64_t hash = 0xcbf29ce484222325ULL;
  for (const char* c = name; *c; c++) hash = (hash ^ (unsigned char)*c) * 0x100000001b3ULL;
  for (size_t at = hash & (slots - 1);; at = (at + 1) & (slots - 1)) {
    if (!names[at]) {
      /* The caller reuses its name buffer for every line, so the table needs its own copy. */
      names[at] = strdup(name);
      ids[at] = (int)named++;
      return ids[at];
    }
    if (strcmp(names[at], name) == 0) return ids[at];
  }
}

typedef struct {
  long long start, size;
} span;

static span* holes;
static size_t hole_count;

static void hole_insert(size_t at, span s) {
  memmove(holes + at + 1, holes + at, (hole_count - at) * sizeof(span));
  holes[at] = s;
  hole_count++;
}
static void hole_erase(size_t at) {
  memmove(holes + at, holes + at + 1, (hole_count - at - 1) * sizeof(span));
  hole_count--;
}

/* Buddy free lists: a sorted array of starts per order. */
static long long* lists[64];
static size_t list_count[64];
/* Returns the first position whose start is not below the one sought, which may be list_count;
   callers looking for an exact match must check both. */
static size_t list_find(int order, long long start) {
  size_t low = 0, high = list_count[order];
  while (low < high) {
    size_t mid = (low + high) / 2;
    if (lists[order][mid] < start)
      low = mid + 1;
    else
      high = mid;
  }
  return low;
}
static void list_insert(int order, long long start) {
  size_t at = list_find(order, start);
  memmove(lists[order] + at + 1, lists[order] + at, (list_count[order] - at) * sizeof(long long));
  lists[order][at] = start;
  list_count[order]++;
}
static void list_erase(int order, size_t at) {
  memmove(lists[order] + at, lists[order] + at + 1,
          (list_count[order] - at - 1) * sizeof(long long));
  list_count[order]--;
}

static int alloc(const char* policy, long long memory, const char* path) {
  FILE* in = fopen(path, "r");
  if (!in) return 1;
  slots = 1 << 22;
  names = calloc(slots, sizeof(char*));
  ids = calloc(slots, sizeof(int));
  span* blocks = calloc(slots, sizeof(span));
  int* orders = calloc(slots, sizeof(int));
  holes = malloc(sizeof(span) * (size_t)(memory + 1));
  int buddy = strcmp(policy, "buddy") == 0;
  int top = 0;
  long long region_start[64];
  int region_order[64], regions = 0;
  if (buddy) {
    long long start = 0;
    /* Cuts memory into the largest powers of two that fit, in falling order: 100 bytes become 64
       at 0, 32 at 64 and 4 at 96. Every order gets its array, even without a region, because
       splits and merges may insert there later. */
    for (int order = 62; order >= 0; order--) {
      lists[order] = malloc(sizeof(long long) * (size_t)((memory >> order) + 2));
      if ((memory - start) >> order == 0) continue;
      if (!top) top = order;
      region_start[regions] = start;
      region_order[regions++] = order;
      list_insert(order, start);
      start += 1LL << order;
    }
  } else {
    hole_insert(0, (span){0, memory});
  }
  long long rover = 0, placed = 0, waiting = 0;
  char line[256], verb[16], name[128];
  long long size;
  while (fgets(line, sizeof line, in)) {
    if (line[0] == '#' || line[0] == '\n') continue;
    int fields = sscanf(line, "%15s %127s %lld", verb, name, &size);
    int id = id_of(name);
    if (strcmp(verb, "free") == 0 && fields >= 2) {
      span b = blocks[id];
      /* A size of zero means nothing is held: a name never placed, or one already freed. Such a
         free is ignored. */
      if (b.size <= 0) continue;
      blocks[id].size = 0;
      if (buddy) {
        int order = orders[id], r = 0;
        while (r + 1 < regions && region_start[r + 1] <= b.start) r++;
        long long start = b.start;
        while (order < region_order[r]) {
          /* The buddy is found by flipping one bit of the offset within the region, since a region
             need not start at a multiple of its size. In a region at 64, the order 3 block at 80
             has offset 16, which becomes 24, so its buddy is at 88. */
          long long other = region_start[r] + ((start - region_start[r]) ^ (1LL << order));
          size_t at = list_find(order, other);
          if (at == list_count[order] || lists[order][at] != other) break;
          list_erase(order, at);
          if (other < start) start = other;
          order++;
        }
        list_insert(order, start);
        continue;
      }
      size_t at = 0, low = 0, high = hole_count;
      while (low < high) {
        size_t mid = (low + high) / 2;
        if (holes[mid].start < b.start)
          low = mid + 1;
        else
          high = mid;
      }
      at = low;
      hole_insert(at, b);
      /* Merging with the following hole first leaves index at valid for the merge with the
         preceding one. Freeing 10..19 between holes 0..9 and 20..29 gives 10..29, then 0..29. */
      if (at + 1 < hole_count && holes[at].start + holes[at].size == holes[at + 1].start) {
        holes[at].size += holes[at + 1].size;
        hole_erase(at + 1);
      }
      if (at > 0 && holes[at - 1].start + holes[at - 1].size == holes[at].start) {
        holes[at - 1].size += holes[at].size;
        hole_erase(at);
      }
      continue;
    }
    if (buddy) {
      int order = 0;
      while (order <= top && (1LL << order) < size) order++;
      int from = order;
      while (from <= top && list_count[from] == 0) from++;
      if (from > top) {
        /* A request that does not fit is only counted; it is not tried again after later frees. */
        waiting++;
        continue;
      }
      long long start = lists[from][0];
      list_erase(from, 0);
      /* Keeps the lower half at each split and lists the upper one. Size 5 needs order 3; taken
         from a 64-byte block at 0, it lists 32, 16 and 8 as free starts and keeps 0..7. */
      for (int split = from; split > order; split--)
        list_insert(split - 1, start + (1LL << (split - 1)));
      blocks[id] = (span){start, 1LL << order};
      orders[id] = order;
      placed++;
      continue;
    }
    /* hole_count serves as "no hole found", being one past the last valid index. */
    size_t chosen = hole_count;
    if (strcmp(policy, "next") == 0) {
      /* Starts at the first hole that ends beyond the rover and wraps round once, so holes before
         it are tried last. */
      size_t first = 0;
      while (first < hole_count && holes[first].start + holes[first].size <= rover) first++;
      for (size_t k = 0; k < hole_count; k++) {
        size_t at = (first + k) % hole_count;
        if (holes[at].size >= size) {
          chosen = at;
          break;
        }
      }
    } else {
      int best = strcmp(policy, "best") == 0, first_fit = strcmp(policy, "first") == 0;
      for (size_t at = 0; at < hole_count; at++) {
        if (holes[at].size < size) continue;
        if (first_fit) {
          chosen = at;
          break;
        }
        /* Strict comparisons keep the lowest address among equal sizes. Any policy name not
           matched earlier picks the largest hole. */
        if (chosen == hole_count ||
            (best ? holes[at].size < holes[chosen].size : holes[at].size > holes[chosen].size))
          chosen = at;
      }
    }
    if (chosen == hole_count) {
      waiting++;
      continue;
    }
    /* The block comes off the front of the hole, so its start must be saved before the hole
       shrinks. The order by address survives, and a hole used up entirely is removed. */
    blocks[id] = (span){holes[chosen].start, size};
    rover = holes[chosen].start + size;
    holes[chosen].start += size;
    holes[chosen].size -= size;
    if (holes[chosen].size == 0) hole_erase(chosen);
    placed++;
  }
  fclose(in);
  printf("%s: %lld placed, %lld waiting\n", policy, placed, waiting);
  return 0;
}

int main(int argc, char** argv) {
  if (argc == 3 && strcmp(argv[1], "translate") == 0) return translate(argv[2]);
  if (argc == 5 && strcmp(argv[1], "alloc") == 0) return alloc(argv[2], atoll(argv[3]), argv[4]);
  fprintf(stderr, "usage: memory_loop translate FILE | alloc POLICY SIZE FILE\n");
  return 2;
}
