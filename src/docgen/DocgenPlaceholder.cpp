// The document engine lives in this library.
namespace zorvat::docgen {
}
