// The wobble executable: parses the command line and hands over to the host.
int main() { return 0; }
