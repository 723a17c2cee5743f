// The page kept for use without the network by its service worker, sw.js.

import { byId } from "./dom.js";

// Called once the race has started, so as not to slow the first visit down.
// A newer build's worker waits until no page of this one is open; the
// visitor may switch at once, and the page then reloads from the new build.
export function keepOffline() {
  if (!("serviceWorker" in navigator)) {
    return;
  }
  const update = byId("update", HTMLElement);
  /** @param {ServiceWorkerRegistration} registration */
  const offerUpdate = (registration) => {
    if (registration.waiting !== null && navigator.serviceWorker.controller !== null) {
      update.hidden = false;
    }
  };
  byId("update-now", HTMLButtonElement).addEventListener("click", () => {
    navigator.serviceWorker.getRegistration().then((registration) => {
      navigator.serviceWorker.addEventListener("controllerchange", () => location.reload());
      registration?.waiting?.postMessage("take over");
    });
  });
  navigator.serviceWorker.register("sw.js").then((registration) => {
    offerUpdate(registration);
    registration.addEventListener("updatefound", () => {
      registration.installing?.addEventListener("statechange", () => offerUpdate(registration));
    });
  }).catch(() => {
    // Not kept (a file: address, or a browser that refuses): the page still
    // plays while the network is there.
  });
}

// Once files kept only when used (page_files.cmake) have been fetched, the
// offline cache (where there is one) keeps them too: those of `paths`, or
// with none given every one of them.
/** @param {string[] | null} paths */
export function keepLater(paths = null) {
  if ("serviceWorker" in navigator) {
    navigator.serviceWorker.ready.then((registration) => {
      registration.active?.postMessage({ keep: paths });
    });
  }
}

// Save as video's worker and muxer, and the sound module of its sound track
// (with the sound's few small files beside it).
export const keepVideoFiles = () => keepLater();
