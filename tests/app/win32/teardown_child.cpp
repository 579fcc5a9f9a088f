// A program that does nothing and ends with 0 through the system's normal end: the
// harness's check of how a program ended runs it with a fault or a slow step put into
// that end (tests/app/posix/unix_exit_handler.c).
int main() { return 0; }
