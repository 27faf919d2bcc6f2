#pragma once

// Once per installation, before any store exists: carries the previous
// edition's (Gaugelet's) settings and usage cache over. Never fails.
void migrateFromPreviousProduct();
