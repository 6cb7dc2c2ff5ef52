/* Stands in for the print engine in builds without src/engine: it prints nothing and says so,
   so every silent print takes the viewer fallback. */
int main(void) { return 1; }
