/* Form1's object records and its binding records: one control entry per control (one for the
   whole Option1 array, one for the form itself), an event table per entry, and the one bound
   event, Click of Option1, through its event entry. */
#include "Records.inc"

#define CONTROL_ENTRY_SIZE 40
#define EVENT_TABLE_HEAD 24
#define FIRST_SINK_PLACE 52
#define NO_CONTROL_ID 0xFFFF
#define CONTROL_KIND 3

/* Each class's event set, one handler slot per event, and its per-class value (these rise by
   16 in the order picture control, frame, form, option button). */
  .set picture_events, 13
  .set frame_events, 13
  .set form_events, 31
  .set option_events, 19
  .set picture_class_value, 0x0100
  .set frame_class_value, 0x0110
  .set form_class_value, 0x0120
  .set option_class_value, 0x0130

/* The entry at position i has its event sink at byte 52 + 4 i of the form instance, so the
   place follows from where the entry stands. */
.macro control_entry name, class, id, kind=CONTROL_KIND
entry_\name:
  .short 0x0040
  .short (table_\name\()_end - table_\name - EVENT_TABLE_HEAD) / 4
  .long FIRST_SINK_PLACE + 4 * ((entry_\name - control_table) / CONTROL_ENTRY_SIZE)
  .long \class\()_class_id
  .short \id, \kind
  .long 0, 0
  .long table_\name
  .long \class\()_class_value
  .long name_\name
  .short \id, \kind
  record_size entry_\name, CONTROL_ENTRY_SIZE
.endm

/* Slot 0 is the only one that a handler can fill here; every other slot stays 0. */
.macro event_table name, class, slot0=0
table_\name:
  .long 0
  .long entry_\name
  .long form1_object_info
  .long _EVENT_SINK_QueryInterface@12
  .long _EVENT_SINK_AddRef@4
  .long _EVENT_SINK_Release@4
  .long \slot0
  .fill \class\()_events - 1, 4, 0
table_\name\()_end:
.endm

.macro control_name name, text
name_\name:
  name_text "\text"
.endm

  RECORDS_SECTION(d)

  .globl form1_object_info
form1_object_info:
  .short 1, 0
  .long object_table
  .long 0
  .long form1_private_descriptor
  .long -1
  .long 0
  .long form1_public_descriptor
  .long thread_space
  .short 0, 0
  .long 0
  .short 0, 0
  .long 0, 0
  .long form_id_list
  record_size form1_object_info, 56

/* Stands directly behind the object info, which names no address of it. */
form1_optional_info:
  .long 1
  .long form1_object_id
  .long 0
  .long form_id_list
  .long (form_id_list_end - form_id_list) / 4
  .long control_table
  .long 0
  .long further_id_list
  .long (control_table_end - control_table) / CONTROL_ENTRY_SIZE
  .long control_table
  .short (event_links_end - event_links) / 4
  .short 439, 104, 108
  .long event_links
  .long work_space + 740
  .long 0
  .long 0
  record_size form1_optional_info, 64

form_id_list:
  .long form1_form_id
form_id_list_end:
further_id_list:
  .long form1_further_id

/* The stored order fixes each control's event-sink place, and so the event entry's constant. */
control_table:
  control_entry Image7, picture, 9
  control_entry Image6, picture, 8
  control_entry Image1, picture, 3
  control_entry Frame1, frame, 2
  control_entry Form, form, NO_CONTROL_ID, NO_CONTROL_ID
  control_entry Option1, option, 1
  control_entry Image5, picture, 7
  control_entry Image4, picture, 6
  control_entry Image3, picture, 5
  control_entry Image2, picture, 4
control_table_end:

event_links:
  .long direct_entry
event_links_end:

  event_table Image7, picture
  event_table Image6, picture
  event_table Image1, picture
  event_table Frame1, frame
  event_table Form, form
  event_table Option1, option, event_entry
  event_table Image5, picture
  event_table Image4, picture
  event_table Image3, picture
  event_table Image2, picture

/* Click of Option1 arrives with Option1's event sink; taking off the sink's place less one
   leaves the form instance with bit 0, the event-entry flag, set. */
  .globl event_entry, direct_entry
event_entry:
  subl $(FIRST_SINK_PLACE + 4 * ((entry_Option1 - control_table) / CONTROL_ENTRY_SIZE) - 1), 4(%esp)
direct_entry:
  jmp Option1_Click

  .balign 4, 0
  .globl picture_class_id, frame_class_id, form_class_id, option_class_id
picture_class_id:
  guid PICTURE_CLASS_ID
frame_class_id:
  guid FRAME_CLASS_ID
form_class_id:
  guid FORM_CLASS_ID
option_class_id:
  guid OPTION_CLASS_ID

  control_name Image7, "Image7"
  control_name Image6, "Image6"
  control_name Image1, "Image1"
  control_name Frame1, "Frame1"
  control_name Form, "Form"
  control_name Option1, "Option1"
  control_name Image5, "Image5"
  control_name Image4, "Image4"
  control_name Image3, "Image3"
  control_name Image2, "Image2"
