// Small helpers for the page's elements.

/**
 * @template {HTMLElement} T
 * @param {string} id @param {{ new (): T, prototype: T }} type @returns {T}
 */
export function byId(id, type) {
  const found = document.getElementById(id);
  if (!(found instanceof type)) {
    throw new Error(`The page has no #${id} of the kind its script needs.`);
  }
  return found;
}

/**
 * @template {keyof HTMLElementTagNameMap} K
 * @param {K} tag
 * @param {Record<string, string>} [attributes] "text" its text, "className" its class
 * @param {(Node | string)[]} [children] @returns {HTMLElementTagNameMap[K]}
 */
export function element(tag, attributes = {}, children = []) {
  const node = document.createElement(tag);
  for (const [name, value] of Object.entries(attributes)) {
    if (name === "text") {
      node.textContent = value;
    } else if (name === "className") {
      node.className = value;
    } else {
      node.setAttribute(name, value);
    }
  }
  node.append(...children);
  return node;
}

// What the browser keeps for the page (localStorage): a choice kept from one
// visit to the next. Where storage is refused or full, the choice holds for
// this visit only.

/** @param {string} key @returns {string | null} */
export function kept(key) {
  try {
    return localStorage.getItem(key);
  } catch (error) {
    return null;
  }
}

/** @param {string} key @param {string} value */
export function keep(key, value) {
  try {
    localStorage.setItem(key, value);
  } catch (error) {
    // Not kept: the choice holds for this visit.
  }
}

/**
 * Saves `bytes` as a download named `name`.
 * @param {string} name @param {BlobPart} bytes @param {string} type
 */
export function saveFile(name, bytes, type = "text/plain") {
  const url = URL.createObjectURL(new Blob([bytes], { type }));
  const link = element("a", { href: url, download: name });
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(url), 60000);
}
