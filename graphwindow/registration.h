#pragma once
// Joins the graph window and the graph document to the shell: the topic code of the
// window, the document kinds ".grf", ".grp" and ".grx", and the shell's seam to the
// current graph document. Runs once from a static initialiser; calling it again
// does nothing more.
void RegisterGraphWindow();
