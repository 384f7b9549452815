namespace zorvat::ui {
}
