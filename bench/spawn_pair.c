// Start-up of two programs measured in turn: RUNS times, one run of each
// after the other (so that both see the machine in the same state), each
// spawned with its output to /dev/null and waited for. Prints each one's
// median and tenth percentile in microseconds and the ratio of the
// medians.
// Usage: spawn_pair RUNS PROGRAM-A [ARG] -- PROGRAM-B [ARG]
#include <fcntl.h>
#include <spawn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>

extern char** environ;

static int Compare(const void* a, const void* b) {
    double x = *(const double*)a;
    double y = *(const double*)b;
    return x < y ? -1 : x > y;
}

static double RunOnce(char** argv, const posix_spawn_file_actions_t* actions) {
    struct timespec start, end;
    clock_gettime(CLOCK_MONOTONIC, &start);
    pid_t child;
    if (posix_spawn(&child, argv[0], actions, NULL, argv, environ) != 0) {
        perror(argv[0]);
        exit(1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    clock_gettime(CLOCK_MONOTONIC, &end);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        fprintf(stderr, "%s failed\n", argv[0]);
        exit(1);
    }
    return (double)(end.tv_sec - start.tv_sec) * 1e6 + (double)(end.tv_nsec - start.tv_nsec) / 1e3;
}

int main(int argc, char** argv) {
    if (argc < 5) {
        fprintf(stderr, "usage: spawn_pair RUNS PROGRAM-A [ARG...] -- PROGRAM-B [ARG...]\n");
        return 2;
    }
    int runs = atoi(argv[1]);
    char** a = argv + 2;
    char** b = NULL;
    for (int i = 2; i < argc; ++i) {
        if (strcmp(argv[i], "--") == 0) {
            argv[i] = NULL;
            b = argv + i + 1;
        }
    }
    if (runs < 1 || b == NULL || b[0] == NULL) {
        fprintf(stderr, "usage: spawn_pair RUNS PROGRAM-A [ARG...] -- PROGRAM-B [ARG...]\n");
        return 2;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    double* timesA = malloc(sizeof(double) * (size_t)runs);
    double* timesB = malloc(sizeof(double) * (size_t)runs);
    for (int i = 0; i < runs; ++i) {
        timesA[i] = RunOnce(a, &actions);
        timesB[i] = RunOnce(b, &actions);
    }
    qsort(timesA, (size_t)runs, sizeof(double), Compare);
    qsort(timesB, (size_t)runs, sizeof(double), Compare);
    printf(
        "%s: median %.0f us, tenth percentile %.0f us; %s: median %.0f us, tenth "
        "percentile %.0f us; ratio of the medians %.2f\n",
        a[0], timesA[runs / 2], timesA[runs / 10], b[0], timesB[runs / 2], timesB[runs / 10],
        timesA[runs / 2] / timesB[runs / 2]);
    free(timesA);
    free(timesB);
    return 0;
}
