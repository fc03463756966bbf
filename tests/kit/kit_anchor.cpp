// Keeps the test kit library non-empty.
