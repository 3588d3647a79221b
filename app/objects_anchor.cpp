// Gives the application-objects library a translation unit of its own.
