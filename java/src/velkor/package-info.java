/**
 * The values, exceptions and model objects of the host's automation interface: {@link
 * velkor.Point2d} and {@link velkor.Vector3d} records, {@link velkor.VelkException} and its status
 * codes, {@link velkor.NativeFaultException}, and the host objects {@link velkor.Curve}, {@link
 * velkor.Material} and {@link velkor.Sketch}. The beams and sections are in {@link
 * velkor.cadcaeprep}.
 */
package velkor;
