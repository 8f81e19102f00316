// Test support library; the harness pieces live beside this file.
namespace vorlix::testsupport {}
