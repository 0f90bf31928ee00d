// Stands in for any further host library the shipped library happens to name
// in its NEEDED entries; the library calls nothing in it.
