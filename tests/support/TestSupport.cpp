// Shared fakes for the tests live beside this file.
