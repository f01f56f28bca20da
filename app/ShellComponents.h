#pragma once

// Registers the component types of the app shell and the popup framework (behaviour base,
// scene loader, loading overlay, UI root, popups, atlases, alert) so that templates and scenes can
// name them. Idempotent; the singletons that load templates call it themselves.
void RegisterShellComponents();
