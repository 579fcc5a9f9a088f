// A program that does nothing and ends through the system's normal end with the exit
// code it is given (0 without one): the harness's check of how a program ended runs it
// with a fault or a slow step put into that end (tests/app/posix/unix_exit_handler.c).
#include <cstdlib>

int main(int argc, char** argv) { return argc > 1 ? std::atoi(argv[1]) : 0; }
