// purge_floor: the least a purge of one directory can cost, the floor that
// purge_bench measures the contenders against. It reads the directory with
// getdents64 and unlinks every entry whose name starts with PREFIX and ends
// with SUFFIX, with no stat at all: the benchmark names its old files so
// that the name alone tells them. No sorting, no dates, no checks, no output.
//
// With "stat" it is the least a purge that looks at each file once can
// cost: the names are sorted, and each file is looked at with one fstatat
// (not followed) just before its unlinkat, as vorlix does in automatic mode.
//
//   purge_floor DIR PREFIX SUFFIX [stat]
//
// Written as plain C on purpose (compiled as C++ with the rest of bench/).
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

/* The kernel's record: d_ino (8 bytes), d_off (8), d_reclen (2), d_type (1),
   then the name, ended by a zero byte. */
enum { RecordLengthOffset = 16, NameOffset = 19 };

static int byName(const void* a, const void* b) { return strcmp(*(char* const*)a, *(char* const*)b); }

int main(int argc, char** argv) {
  if (argc != 4 && !(argc == 5 && strcmp(argv[4], "stat") == 0)) {
    fprintf(stderr, "usage: purge_floor DIR PREFIX SUFFIX [stat]\n");
    return 2;
  }
  const int look = argc == 5;
  const char* prefix = argv[2];
  const char* suffix = argv[3];
  const size_t prefixLen = strlen(prefix);
  const size_t suffixLen = strlen(suffix);
  const int dir = open(argv[1], O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) {
    perror(argv[1]);
    return 1;
  }
  char** names = NULL;
  size_t count = 0, room = 0;
  static char buffer[256 * 1024];
  for (;;) {
    const long n = syscall(SYS_getdents64, dir, buffer, sizeof buffer);
    if (n < 0) {
      perror("getdents64");
      return 1;
    }
    if (n == 0) break;
    for (long at = 0; at < n;) {
      unsigned short length;
      memcpy(&length, buffer + at + RecordLengthOffset, sizeof length);
      const char* name = buffer + at + NameOffset;
      at += length;
      const size_t len = strlen(name);
      if (len < prefixLen + suffixLen || memcmp(name, prefix, prefixLen) != 0 ||
          memcmp(name + len - suffixLen, suffix, suffixLen) != 0)
        continue;
      if (!look) {
        if (unlinkat(dir, name, 0) != 0) {
          perror(name);
          return 1;
        }
        continue;
      }
      if (count == room) {
        room = room ? 2 * room : 1024;
        names = (char**)realloc(names, room * sizeof *names);
        if (names == NULL) return 1;
      }
      names[count++] = strdup(name);
    }
  }
  if (look) {
    qsort(names, count, sizeof *names, byName);
    for (size_t i = 0; i < count; ++i) {
      struct stat info;
      if (fstatat(dir, names[i], &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode)) continue;
      if (unlinkat(dir, names[i], 0) != 0) {
        perror(names[i]);
        return 1;
      }
    }
  }
  close(dir);
  return 0;
}
