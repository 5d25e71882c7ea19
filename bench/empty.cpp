// The floor: a dynamically linked program that does nothing.
int main() {}
