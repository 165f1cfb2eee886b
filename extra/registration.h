#pragma once
// The sequences topic's documents join the shell: a ".disc" path named at start-up
// becomes CurrentSequenceDocument. Runs from a static initialiser; safe to call again.
void RegisterSequenceDocumentKind();
