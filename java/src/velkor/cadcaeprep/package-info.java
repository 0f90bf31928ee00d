/**
 * Beam cross-sections and idealized beams of the host model, prepared for analysis.
 *
 * <p>Start with {@code Host.manager()} ({@code velkor.host.Host} of the stand-in host layer, in
 * velkor-host.jar), which starts the host on its first call and gives the {@link
 * velkor.cadcaeprep.IdealizedBeamManager}, which makes sections and beams; {@code Host.sections()}
 * and {@code Host.beams()} walk them. Every object here stands for a host object: get them from the
 * host, never make them; the same host object is always the same Java object.
 *
 * <p><b>Threads.</b> Any thread may call any method. Each call is a host call, which runs on the
 * host main thread: called there, it runs at once; called from any other thread, it blocks until
 * the host main thread has run it (after the calls handed over before it). {@code
 * Host.onMainThread} runs a batch of calls on the host main thread directly; a task running there
 * must never wait for another thread's host call, which could only run after the task.
 *
 * <p><b>Units.</b> Neither the library nor the host converts a unit. Section dimensions and section
 * offsets are in one length unit, the model's geometry (curves, x-offsets) in another; the example
 * program uses millimetres for the first and metres for the second.
 *
 * <p><b>Null.</b> A null argument throws {@link NullPointerException} naming the method and the
 * parameter, except where a method says what null means ({@link
 * velkor.cadcaeprep.IdealizedBeam#setMaterial}, {@link velkor.cadcaeprep.IdealizedBeam#setSection}).
 * No method returns null unless it says so.
 *
 * <p><b>Failures.</b> What the host refuses throws {@link velkor.VelkException} with the code of
 * the rule (the constants of that class) and a message that names the value; a refused call changes
 * nothing. A native fault inside a host call throws {@link velkor.NativeFaultException}. Calling a
 * method before the host is started throws {@link IllegalStateException} saying to call {@code
 * Host.start()}.
 */
package velkor.cadcaeprep;
