// Backup, archive and upload live in this library.
namespace zorvat::service {
}
