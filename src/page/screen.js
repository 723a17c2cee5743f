// The canvas: its size on the page, the frames on it, and the keys and the
// mouse, which go to the race as to the program's window.

import { byId } from "./dom.js";

/** @typedef {import("./program.js").Program} Program */

/**
 * The canvas, fitted to the window from now on; with `fill`, to all the room
 * its frame has, as on a projector.
 */
export function createScreen(fill = false) {
  return new Screen(byId("screen", HTMLCanvasElement), fill);
}

export class Screen {
  /** @param {HTMLCanvasElement} canvas @param {boolean} fill */
  constructor(canvas, fill = false) {
    this.canvas = canvas;
    /** @private */
    this.fill = fill;
    const context = canvas.getContext("2d", { alpha: false });
    if (context === null) {
      throw new Error("The browser gives the canvas no 2D context.");
    }
    /** @private */
    this.context = context;
    /** @private */
    this.fittedRatio = 0;
    /** @private */
    this.fittedRoom = 0;
    /** Kept, so that its listener lives as long as the ratio does. @private */
    /** @type {MediaQueryList | null} */
    this.ratioQuery = null;
    const fit = () => this.fit();
    fit();
    window.addEventListener("resize", fit);
    if (canvas.parentElement !== null) {
      new ResizeObserver(fit).observe(canvas.parentElement);
    }
  }

  // With room for 800 CSS pixels, a canvas pixel is a whole number of device
  // pixels, as many as the ratio allows, never a blurred fraction. In less
  // room the picture fills it, crisp where that is still a whole number of
  // device pixels and smooth otherwise. Not every browser reports a change
  // of ratio (zoom, another screen), so every pass looks (fitIfRatioChanged).
  // Filling its frame, the picture is as many whole device pixels a canvas
  // pixel as fit, and where not even two fit, it fills the room with sharp
  // pixels.
  fit() {
    const canvas = this.canvas;
    const ratio = window.devicePixelRatio || 1;
    const frame = canvas.parentElement;
    if (frame === null) {
      return;
    }
    const style = getComputedStyle(frame);
    const height = this.fill ? frame.clientHeight : window.innerHeight;
    const room = Math.max(1, Math.min(
      frame.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight),
      (height * canvas.width) / canvas.height));
    if (ratio === this.fittedRatio && room === this.fittedRoom) {
      return;
    }
    this.fittedRoom = room;
    let shown = room;
    let crisp = false;
    const fillBlocks = Math.floor((room * ratio) / canvas.width);
    if (this.fill) {
      shown = fillBlocks >= 2 ? (canvas.width * fillBlocks) / ratio : room;
      crisp = true;
    } else if (room >= canvas.width) {
      const blocks = Math.min(Math.floor(ratio), Math.floor((room * ratio) / canvas.width));
      if (blocks >= 1) {
        shown = (canvas.width * blocks) / ratio;
        crisp = true;
      }
    } else {
      const blocks = (room * ratio) / canvas.width;
      crisp = blocks >= 1 && Math.abs(blocks - Math.round(blocks)) < 1e-6;
    }
    canvas.classList.toggle("smooth", !crisp);
    canvas.style.width = shown + "px";
    canvas.style.height = (shown * canvas.height) / canvas.width + "px";
    if (ratio !== this.fittedRatio) {
      this.fittedRatio = ratio;
      this.ratioQuery = window.matchMedia("(resolution: " + ratio + "dppx)");
      this.ratioQuery.addEventListener("change", () => this.fit(), { once: true });
    }
  }

  fitIfRatioChanged() {
    if ((window.devicePixelRatio || 1) !== this.fittedRatio) {
      this.fit();
    }
  }

  /**
   * The program's last frame, straight from its memory, without a copy,
   * and its tick on the canvas.
   * @param {Program} program
   */
  show(program) {
    this.context.putImageData(new ImageData(program.frame(), program.width, program.height), 0, 0);
    this.canvas.dataset.tick = String(program.tick());
  }

  forgetTick() {
    delete this.canvas.dataset.tick;
  }

  /** A black picture, where no race could start. */
  blank() {
    this.context.fillStyle = "#000";
    this.context.fillRect(0, 0, this.canvas.width, this.canvas.height);
  }

  focus() {
    this.canvas.focus({ preventScroll: true });
  }

  /**
   * Keys go to the race unless they are typed into the page's own controls
   * or the layer over the picture takes them (`takesKey`); so does the mouse
   * over the canvas.
   * @param {Program} program @param {(event: KeyboardEvent) => boolean} takesKey
   */
  listen(program, takesKey) {
    const canvas = this.canvas;
    document.addEventListener("keyup", (event) => {
      const inControls = event.target instanceof Element &&
        event.target.closest("#editor, #picker, #files") !== null;
      if (!inControls && !takesKey(event)) {
        program.keyUp(event.key === "Escape");
      }
    });
    canvas.addEventListener("mousemove", (event) => {
      const box = canvas.getBoundingClientRect();
      program.mouseMove(
        Math.floor(((event.clientX - box.left) * canvas.width) / box.width),
        Math.floor(((event.clientY - box.top) * canvas.height) / box.height),
      );
    });
    canvas.addEventListener("mouseup", (event) => program.buttonUp(event.button));
  }
}
