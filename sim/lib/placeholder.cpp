namespace qdx::sim {
}
